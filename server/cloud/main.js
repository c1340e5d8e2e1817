// What the server holds players to. A player's client has the application id and the REST key,
// never the master key: whatever it sends passes these triggers, while the operator's tools
// (master key) change anything.
'use strict';

function refuse(message) {
  throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, message);
}

function aclOf(user, publicRead) {
  const acl = new Parse.ACL();
  acl.setPublicReadAccess(publicRead);
  if (user) {
    acl.setReadAccess(user, true);
    acl.setWriteAccess(user, true);
  }
  return acl;
}

// Records are made under the ACL the server chooses; a player may not change it later, as that
// would open its record, or its account, to others.
function guardAcl(request, ownerAcl) {
  const object = request.object;
  if (!object.existed()) {
    object.setACL(ownerAcl);
  } else if (object.dirtyKeys().includes('ACL')) {
    refuse('the access rights of a record are set by the server');
  }
}

Parse.Cloud.beforeSave('LevelData', (request) => {
  const level = request.object;
  if (request.master) {
    // A level the operator adds without an ACL would otherwise be writable by everyone.
    if (!level.existed() && !level.getACL()) level.setACL(aclOf(null, true));
    return;
  }
  if (!request.user) refuse('sign in to save a level');
  // Approval is the operator's act; once approved, the level stays as it was approved.
  if (request.original && request.original.get('checked') === true)
    refuse('an approved level cannot be changed');
  if (level.get('checked') === true) refuse('only the operator approves levels');
  guardAcl(request, aclOf(request.user, true));
});

Parse.Cloud.beforeSave('UserData', (request) => {
  const data = request.object;
  if (request.master) {
    // Progress the operator makes belongs to nobody until an ACL says otherwise.
    if (!data.existed() && !data.getACL()) data.setACL(aclOf(null, false));
    return;
  }
  if (!request.user) refuse('sign in to save progress');
  guardAcl(request, aclOf(request.user, false));
});

Parse.Cloud.beforeSave(Parse.User, (request) => {
  if (request.master) return;
  // enforcePrivateUsers gives a new user an ACL of itself alone, unless the sign-up brings one.
  if (request.object.dirtyKeys().includes('ACL')) refuse('the access rights of a user are set by the server');
});
