# tests/App: the game itself.
#  - tests_App (the *Test.cpp here) tests the game's pieces from apps/hearthly (composition root,
#    script reader, command line) without a window.
#  - e2e.py runs the real game headless on a script and checks what it dumped, one CTest per case.
if(TARGET tests_App)
  # hearthly_app itself is linked by apps/CMakeLists.txt once every target is known.
  target_compile_definitions(tests_App PRIVATE HEARTHLY_APP_TEST_LEVEL="${CMAKE_CURRENT_LIST_DIR}/levels/playground.tmj")
endif()

find_package(Python3 REQUIRED COMPONENTS Interpreter)
if(TARGET hearthly)
  foreach(e2e_case merge workshop chest unlock badpointers badline brokencontent nodisplay shippedcontent
                   coin noenergy levelup badpress screenshots)
    add_test(NAME App.EndToEnd.${e2e_case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/e2e.py --game $<TARGET_FILE:hearthly>
                     --work ${CMAKE_CURRENT_BINARY_DIR}/app-e2e ${e2e_case})
    set_tests_properties(App.EndToEnd.${e2e_case} PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endforeach()
  # The farm economy: houses, baskets, the pot, the hungry characters, time away, a full board.
  foreach(e2e_case upgrade basket away awaytimers cook speedup feed fullboard screenshots)
    add_test(NAME App.EndToEnd.economy.${e2e_case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/e2e_economy.py --game $<TARGET_FILE:hearthly>
                     --work ${CMAKE_CURRENT_BINARY_DIR}/app-e2e ${e2e_case})
    set_tests_properties(App.EndToEnd.economy.${e2e_case} PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endforeach()
  # The living board: animated views, flying seeds and stars (e2e_living.py).
  foreach(e2e_case chestopen obstaclestep seeds star fullboard potcook screenshots)
    add_test(NAME App.EndToEnd.living.${e2e_case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/e2e_living.py --game $<TARGET_FILE:hearthly>
                     --work ${CMAKE_CURRENT_BINARY_DIR}/app-e2e ${e2e_case})
    set_tests_properties(App.EndToEnd.living.${e2e_case} PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endforeach()
endif()

# How the game answers the player's moves: counters counting rewards up as they land, the pictures
# of the bursts and the level-up's celebration (e2e_feel.py).
if(TARGET hearthly)
  foreach(e2e_case counters screenshots)
    add_test(NAME App.EndToEnd.feel.${e2e_case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/e2e_feel.py --game $<TARGET_FILE:hearthly>
                     --work ${CMAKE_CURRENT_BINARY_DIR}/app-e2e ${e2e_case})
    set_tests_properties(App.EndToEnd.feel.${e2e_case} PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endforeach()
endif()

# The bank's end-to-end runs (e2e_bank.py).
if(TARGET hearthly)
  foreach(e2e_case buy nostore crash ads levelup analytics retention screenshots)
    add_test(NAME App.EndToEnd.Bank.${e2e_case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/e2e_bank.py --game $<TARGET_FILE:hearthly>
                     --work ${CMAKE_CURRENT_BINARY_DIR}/app-e2e ${e2e_case})
    set_tests_properties(App.EndToEnd.Bank.${e2e_case} PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endforeach()
endif()

# The interface's windows and panels (e2e_interface.py).
if(TARGET hearthly)
  foreach(e2e_case backstore adcoin workshopstorage quit feedrewards tasksupgrade recipes screenshots)
    add_test(NAME App.EndToEnd.interface.${e2e_case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/e2e_interface.py --game $<TARGET_FILE:hearthly>
                     --work ${CMAKE_CURRENT_BINARY_DIR}/app-e2e ${e2e_case})
    set_tests_properties(App.EndToEnd.interface.${e2e_case} PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endforeach()
endif()

# The story's end-to-end runs (dialogs, tasks, rewards, the tutorial) on the farm.
if(TARGET hearthly)
  foreach(e2e_case story_start story_task story_doublepress story_fullboard story_achievement story_upgrade
                   story_seeds story_feed story_bonuses story_potspeedup story_potspeedup_window story_storagehouse
                   story_screenshots)
    add_test(NAME App.EndToEnd.${e2e_case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/e2e_story.py --game $<TARGET_FILE:hearthly>
                     --work ${CMAKE_CURRENT_BINARY_DIR}/app-e2e ${e2e_case})
    set_tests_properties(App.EndToEnd.${e2e_case} PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endforeach()
endif()

# Saving: quit and start again, time away, damaged board files, kill -9 at random moments (a short
# round here; scripts/killtest.sh runs thousands).
if(TARGET hearthly)
  foreach(e2e_case restart timeaway garbage kill farm gems tasks ads brokenpipe ownmap nostore)
    add_test(NAME App.EndToEnd.Save.${e2e_case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/e2e_save.py --game $<TARGET_FILE:hearthly>
                     --work ${CMAKE_CURRENT_BINARY_DIR}/app-e2e-save --rounds 24 ${e2e_case})
    set_tests_properties(App.EndToEnd.Save.${e2e_case} PROPERTIES TIMEOUT 300
                         ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen")
  endforeach()
endif()
# Against a local server, and through a link that holds every answer for half a second.
if(TARGET hearthly AND TARGET hearthly-server)
  foreach(e2e_case server slowserver)
    add_test(NAME App.EndToEnd.Save.${e2e_case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/e2e_save.py --game $<TARGET_FILE:hearthly>
                     --server-binary $<TARGET_FILE:hearthly-server> --work ${CMAKE_CURRENT_BINARY_DIR}/app-e2e-save
                     ${e2e_case})
    set_tests_properties(App.EndToEnd.Save.${e2e_case} PROPERTIES TIMEOUT 300
                         ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen")
  endforeach()
endif()
# The tutorial's hand, arrows and scripts, followed from the dumps (e2e_tutorial.py).
if(TARGET hearthly)
  foreach(e2e_case follow_hand blocked_restart storage storage_restart buttons_hidden backkey cook restart screenshots
                   sizes)
    add_test(NAME App.EndToEnd.tutorial.${e2e_case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/e2e_tutorial.py --game $<TARGET_FILE:hearthly>
                     --work ${CMAKE_CURRENT_BINARY_DIR}/app-e2e ${e2e_case})
    set_tests_properties(App.EndToEnd.tutorial.${e2e_case} PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endforeach()
endif()
# The autoplayer's first ten minutes of the shipped game (e2e_autoplay.py), played by its own
# program, which takes the game's --autoplay command line.
if(TARGET hearthly-autoplay)
  foreach(e2e_case tenminutes badminutes)
    add_test(NAME App.EndToEnd.autoplay.${e2e_case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/e2e_autoplay.py --game $<TARGET_FILE:hearthly-autoplay>
                     --work ${CMAKE_CURRENT_BINARY_DIR}/app-e2e ${e2e_case})
    set_tests_properties(App.EndToEnd.autoplay.${e2e_case} PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endforeach()
  # The game itself hands `hearthly --autoplay ...` over to the autoplayer beside it.
  add_test(NAME App.EndToEnd.autoplay.handover
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/e2e_autoplay.py --game $<TARGET_FILE:hearthly>
                   --work ${CMAKE_CURRENT_BINARY_DIR}/app-e2e handover)
  set_tests_properties(App.EndToEnd.autoplay.handover PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
endif()
# A new player's first minutes on the farm: room on the board, the camera, nothing hidden pointed at
# (e2e_onboarding.py).
if(TARGET hearthly)
  foreach(e2e_case quiet_dialog first_tasks_room focus_width storage_hidden refused_drag screenshots)
    add_test(NAME App.EndToEnd.onboarding.${e2e_case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/e2e_onboarding.py --game $<TARGET_FILE:hearthly>
                     --work ${CMAKE_CURRENT_BINARY_DIR}/app-e2e ${e2e_case})
    set_tests_properties(App.EndToEnd.onboarding.${e2e_case} PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endforeach()
endif()

# The languages at the phone's size: every window walked in each language with no text overflowing,
# the larger sizes, the choice in the settings (e2e_language.py).
if(TARGET hearthly)
  foreach(e2e_case walk_en walk_de walk_ru sizes_540 sizes_1080_en sizes_1080_de sizes_1080_ru switch badlanguage screenshots)
    add_test(NAME App.EndToEnd.language.${e2e_case}
             COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/e2e_language.py --game $<TARGET_FILE:hearthly>
                     --work ${CMAKE_CURRENT_BINARY_DIR}/app-e2e ${e2e_case})
    set_tests_properties(App.EndToEnd.language.${e2e_case} PROPERTIES TIMEOUT 300 ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endforeach()
endif()
