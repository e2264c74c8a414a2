# The game through nginx before two server processes on one PostgreSQL, one killed while it plays.
find_program(HEARTHLY_NGINX nginx PATHS /usr/sbin)
if(TARGET hearthly AND TARGET hearthly-server AND HEARTHLY_NGINX)
  add_test(NAME Server.EndToEnd.Proxy
           COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/e2e_proxy.py --game $<TARGET_FILE:hearthly>
                   --server-binary $<TARGET_FILE:hearthly-server> --work ${CMAKE_CURRENT_BINARY_DIR}/server-e2e-proxy)
  set_tests_properties(Server.EndToEnd.Proxy PROPERTIES TIMEOUT 300
                       ENVIRONMENT "SDL_AUDIODRIVER=dummy;SDL_VIDEODRIVER=offscreen")
endif()
