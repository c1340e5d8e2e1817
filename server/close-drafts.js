// Earlier versions let everyone read every level, and saved a player's drafts and the copies sent
// for approval that way. At each start, before players are served, every level open to more than
// the rules allow is closed: everyone's reading stays only on a published level, and no level is
// written by everyone. Nothing is opened.
'use strict';

const { isPublished } = require('./cloud/level');

function tooOpen(level) {
  const acl = level.getACL();
  return !acl || acl.getPublicWriteAccess() || (acl.getPublicReadAccess() && !isPublished(level));
}

// Answers how many levels it closed.
async function closeDrafts(Parse) {
  const levels = new Parse.Query('LevelData').select('checked', 'public');
  let closed = 0;
  await levels.each(
    async (level) => {
      if (!tooOpen(level)) return;
      // No ACL reads as everyone's; the reading it keeps is decided below.
      const acl = level.getACL() || new Parse.ACL({ '*': { read: true } });
      if (!isPublished(level)) acl.setPublicReadAccess(false);
      acl.setPublicWriteAccess(false);
      level.setACL(acl);
      await level.save(null, { useMasterKey: true });
      ++closed;
    },
    { useMasterKey: true },
  );
  return closed;
}

module.exports = { closeDrafts };
