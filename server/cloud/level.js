// Whether a LevelData record is one the game can build, judged as the game's own reader judges
// it: every client allocates row x col cells for each board, so a record that is too big or
// malformed costs each player memory and a failed start.
'use strict';

const MaxLevelSize = 7;
const MaxLevelNameLength = 24;
// Parse Server's objectIds are 10 characters; 32 leaves room and still refuses any bulk.
const MaxObjectIdLength = 32;
// The block kinds the game knows, None to DownRoad.
const BlockIds = { min: 0, max: 8 };
const Flags = ['public', 'checked', 'runnable'];

const isWhole = (value, min, max) => Number.isInteger(value) && value >= min && value <= max;

function gridProblem(cells, key, row, col) {
  if (!Array.isArray(cells)) return `"${key}" is not an array`;
  if (cells.length !== row * col) return `"${key}" has ${cells.length} cells, not row x col = ${row * col}`;
  const taken = new Set();
  for (let i = 0; i < cells.length; ++i) {
    const cell = cells[i];
    const at = `"${key}[${i}]"`;
    if (cell === null || typeof cell !== 'object' || Array.isArray(cell)) return `${at} is not a cell object`;
    const { RowIndex: r, ColIndex: c, BlockId: block } = cell;
    if (!isWhole(r, 0, row - 1) || !isWhole(c, 0, col - 1)) return `${at} lies outside the grid of ${row} x ${col}`;
    if (!isWhole(block, BlockIds.min, BlockIds.max)) return `${at}.BlockId is not a block kind (0 to 8)`;
    const position = r * col + c;
    if (taken.has(position)) return `${at} repeats the position (${r}, ${c})`;
    taken.add(position);
  }
  return null;
}

// The first thing wrong with `level` (a Parse object as it will be stored), or null. The name is
// judged only when it is new: names stored by earlier versions still read.
function levelProblem(level, nameIsNew) {
  const get = (key) => level.get(key);
  for (const key of ['row', 'col'])
    if (!isWhole(get(key), 1, MaxLevelSize)) return `"${key}" must be a whole number from 1 to ${MaxLevelSize}`;
  for (const key of ['map1', 'map2']) {
    const problem = gridProblem(get(key), key, get('row'), get('col'));
    if (problem) return problem;
  }
  for (const key of Flags) if (typeof get(key) !== 'boolean') return `"${key}" must be true or false`;
  const sentId = get('sentId');
  if (sentId !== undefined && (typeof sentId !== 'string' || sentId.length > MaxObjectIdLength))
    return `"sentId" must be the objectId of a level`;
  if (nameIsNew) {
    const name = get('levelName');
    // Characters, as a player counts them: a code point, whatever its length in UTF-16.
    if (typeof name !== 'string' || [...name].length > MaxLevelNameLength)
      return `"levelName" must be text of at most ${MaxLevelNameLength} characters`;
  }
  return null;
}

// In the catalogue: approved by the operator and not taken out. Everyone may read such a level;
// any other is its maker's alone.
function isPublished(level) {
  return level.get('checked') === true && level.get('public') === true;
}

module.exports = { levelProblem, isPublished };
