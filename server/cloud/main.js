// What the server holds players to. A player's client has the application id and the REST key,
// never the master key: whatever it sends passes these triggers, while the operator's tools
// (master key) change anything.
'use strict';

const { levelProblem, isPublished } = require('./level');
const { bestMovesProblem } = require('./progress');

function refuse(message) {
  throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, message);
}

// Read and written by `user` alone (by nobody but the master key without one).
function ownerAcl(user) {
  const acl = new Parse.ACL();
  if (user) {
    acl.setReadAccess(user, true);
    acl.setWriteAccess(user, true);
  }
  return acl;
}

// Records are made under the ACL the server chooses; a player may not change it later, as that
// would open its record, or its account, to others.
function guardAcl(request, acl) {
  const object = request.object;
  if (!object.existed()) {
    object.setACL(acl);
  } else if (object.dirtyKeys().includes('ACL')) {
    refuse('the access rights of a record are set by the server');
  }
}

// A client may name a new record itself, so that a retried create cannot make a second one; the
// name then travels in other players' URLs and queries, so it must look like one of the server's.
const ClientObjectId = /^[A-Za-z0-9]{10,32}$/;
function guardNewId(request) {
  const object = request.object;
  if (!object.existed() && object.id !== undefined && !ClientObjectId.test(object.id))
    refuse('a new record\'s objectId is 10 to 32 letters and digits');
}

// The operator's saves decide publication, so they decide public reading too.
function openAsPublished(level) {
  const acl = level.getACL() || new Parse.ACL();
  acl.setPublicReadAccess(isPublished(level));
  acl.setPublicWriteAccess(false);
  level.setACL(acl);
}

Parse.Cloud.beforeSave('LevelData', (request) => {
  const level = request.object;
  if (request.master) {
    // The operator's tool checks what it saves, and a damaged record must stay reachable to be
    // repaired: the master key skips the level check, never the reading rule.
    if (!level.existed() || level.dirty('checked') || level.dirty('public')) openAsPublished(level);
    return;
  }
  if (!request.user) refuse('sign in to save a level');
  guardNewId(request);
  // Approval is the operator's act; once approved, the level stays as it was approved.
  if (request.original && request.original.get('checked') === true)
    refuse('an approved level cannot be changed');
  if (level.get('checked') === true) refuse('only the operator approves levels');
  if (level.dirtyKeys().includes('rejectReason')) refuse('only the operator says why a level was rejected');
  // An update carries only what changed: the record is judged as it will be stored.
  const nameIsNew = !request.original || request.original.get('levelName') !== level.get('levelName');
  const problem = levelProblem(level, nameIsNew);
  if (problem) throw new Parse.Error(Parse.Error.INCORRECT_TYPE, `not a level the game can build: ${problem}`);
  guardAcl(request, ownerAcl(request.user));
});

// A player removes only their own drafts: a copy sent for approval (public) is the operator's to
// judge, and stays in the queue or the catalogue. Another's record the ACL already keeps from them.
Parse.Cloud.beforeDelete('LevelData', (request) => {
  if (request.master) return;
  if (!request.user) refuse('sign in to delete a level');
  if (request.object.get('public') === true) refuse('a level sent for approval stays with the operator');
});

Parse.Cloud.beforeSave('UserData', (request) => {
  const data = request.object;
  if (request.master) {
    // Progress the operator makes belongs to nobody until an ACL says otherwise.
    if (!data.existed() && !data.getACL()) data.setACL(ownerAcl(null));
    return;
  }
  if (!request.user) refuse('sign in to save progress');
  guardNewId(request);
  const problem = data.dirty('bestMoves') ? bestMovesProblem(data.get('bestMoves')) : null;
  if (problem) throw new Parse.Error(Parse.Error.INCORRECT_TYPE, `"bestMoves" ${problem}`);
  guardAcl(request, ownerAcl(request.user));
});

// The game's names are 32 characters; a longer one only fills the index (and a very long one
// fails it, which Parse Server answers with 500).
const MaxUserNameLength = 128;

Parse.Cloud.beforeSave(Parse.User, (request) => {
  if (request.master) return;
  guardNewId(request);
  const name = request.object.get('username');
  if (request.object.dirty('username') && (typeof name !== 'string' || [...name].length > MaxUserNameLength))
    throw new Parse.Error(Parse.Error.INCORRECT_TYPE, `a user name is text of at most ${MaxUserNameLength} characters`);
  // enforcePrivateUsers gives a new user an ACL of itself alone, unless the sign-up brings one.
  if (request.object.dirtyKeys().includes('ACL')) refuse('the access rights of a user are set by the server');
});
