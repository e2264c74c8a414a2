// Runs inside the game's module before main: the save folder lives in IndexedDB (IDBFS). It is
// read once before main starts, and written back when the game asks (after each save point, and
// when the page is hidden or left). A write that fails (storage full, or refused) is retried.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The page read the server key from its setting file; the game takes it as the desktop does.
  if (Module.serverKey) ENV.HEARTHLY_SERVER_KEY = Module.serverKey;
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('hearthly-saves');
  FS.syncfs(true, function (error) {
    if (error && Module.onStorageError) Module.onStorageError(error);
    removeRunDependency('hearthly-saves');
  });
});

Module.hearthlySaves = { busy: false, again: false, retry: null, failed: false };
Module.hearthlySyncSaves = function () {
  var saves = Module.hearthlySaves;
  if (saves.busy) {
    saves.again = true;
    return;
  }
  if (saves.retry) {
    clearTimeout(saves.retry);
    saves.retry = null;
  }
  saves.busy = true;
  FS.syncfs(false, function (error) {
    saves.busy = false;
    if (error) {
      saves.failed = true;
      if (Module.onStorageError) Module.onStorageError(error);
      // The game goes on; the next save point or this timer tries again.
      saves.retry = setTimeout(Module.hearthlySyncSaves, 5000);
    } else if (saves.failed) {
      saves.failed = false;
      if (Module.onStorageOk) Module.onStorageOk();
    }
    if (saves.again) {
      saves.again = false;
      Module.hearthlySyncSaves();
    }
    if (!saves.busy && Module.onSavesSynced) Module.onSavesSynced(!error);
  });
};
