// The data folder on the browser's IndexedDB (IDBFS). Read back once before the game starts;
// written out after every frame whose files differ from what was last written, so a closed tab
// loses nothing. A browser that refuses the storage (a private window) plays on memory alone.
mergeInto(LibraryManager.library, {
  $LockstepStorage: {
    kept: false,
    // What the folder held when it was last written out: path, size and time of every file.
    written: '',
    writing: false,
    again: false,

    snapshot: function(folder) {
      var parts = [];
      var walk = function(path) {
        FS.readdir(path).forEach(function(name) {
          if (name === '.' || name === '..') return;
          var child = path + '/' + name;
          var stat = FS.stat(child);
          if (FS.isDir(stat.mode)) walk(child);
          else parts.push(child + ':' + stat.size + ':' + stat.mtime.getTime());
        });
      };
      walk(folder);
      return parts.join('\n');
    },

    write: function(folder) {
      var now = LockstepStorage.snapshot(folder);
      if (now === LockstepStorage.written) return;
      if (LockstepStorage.writing) {
        LockstepStorage.again = true;
        return;
      }
      LockstepStorage.writing = true;
      FS.syncfs(false, function(error) {
        LockstepStorage.writing = false;
        if (error) console.error('lockstep: the progress could not be stored: ' + error);
        else LockstepStorage.written = now;
        if (LockstepStorage.again) {
          LockstepStorage.again = false;
          LockstepStorage.write(folder);
        }
      });
    },
  },

  // SDL's audio resumes the browser's audio context on the first touch or key with the first
  // helper, and calls back through the second; they come with the page from here.
  lockstep_mount_storage__deps: ['$LockstepStorage', '$IDBFS', '$autoResumeAudioContext',
                                 '$dynCall'],
  lockstep_mount_storage: function(folderPtr, ready) {
    var folder = UTF8ToString(folderPtr);
    var start = function(kept) {
      LockstepStorage.kept = kept;
      if (kept) LockstepStorage.written = LockstepStorage.snapshot(folder);
      {{{ makeDynCall('vi', 'ready') }}}(kept ? 1 : 0);
    };
    FS.mkdirTree(folder);
    try {
      if (typeof indexedDB === 'undefined') throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, folder);
    } catch (error) {
      console.warn('lockstep: no storage, the progress will not be kept: ' + error);
      start(false);
      return;
    }
    FS.syncfs(true, function(error) {
      if (!error) {
        start(true);
        return;
      }
      console.warn('lockstep: no storage, the progress will not be kept: ' + error);
      FS.unmount(folder);
      start(false);
    });
  },

  lockstep_keep_storage__deps: ['$LockstepStorage'],
  lockstep_keep_storage: function(folderPtr) {
    if (LockstepStorage.kept) LockstepStorage.write(UTF8ToString(folderPtr));
  },
});
