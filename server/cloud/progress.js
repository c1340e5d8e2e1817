// What a player's progress record may hold besides its two numbers. Every client reads the record
// at start, so its shape is checked as the level records are.
'use strict';

// objectIds are short letters and digits; a move count no solution needs is no record.
const LevelId = /^[A-Za-z0-9]{1,32}$/;
const MaxMoves = 100000;

// What is wrong with a "bestMoves" value (an object from level objectId to moves), or null.
function bestMovesProblem(value) {
  if (value === undefined) return null;
  if (value === null || typeof value !== 'object' || Array.isArray(value)) return 'is not an object';
  for (const [id, moves] of Object.entries(value)) {
    if (!LevelId.test(id)) return 'names a level by something that is not an objectId';
    if (!Number.isInteger(moves) || moves < 1 || moves > MaxMoves)
      return `holds ${JSON.stringify(moves)} for a level, not a move count from 1 to ${MaxMoves}`;
  }
  return null;
}

module.exports = { bestMovesProblem };
