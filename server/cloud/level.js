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

// Letters and marks of every script people write names in, decimal digits, space, '-' and '_',
// as ascending [first, last] code points: the game's own table, so both refuse the same names.
const NameCharacters = [
  [0x20, 0x20], [0x2D, 0x2D], [0x30, 0x39], [0x41, 0x5A], [0x5F, 0x5F], [0x61, 0x7A], [0xAA, 0xAA],
  [0xB5, 0xB5], [0xBA, 0xBA], [0xC0, 0xD6], [0xD8, 0xF6], [0xF8, 0x2C1], [0x2C6, 0x2D1],
  [0x2E0, 0x2E4], [0x2EC, 0x2EC], [0x2EE, 0x2EE], [0x300, 0x374], [0x376, 0x377], [0x37B, 0x37D],
  [0x37F, 0x37F], [0x386, 0x386], [0x388, 0x3F5], [0x3F7, 0x481], [0x483, 0x52F], [0x531, 0x556],
  [0x560, 0x588], [0x591, 0x5BD], [0x5BF, 0x5BF], [0x5C1, 0x5C2], [0x5C4, 0x5C5], [0x5C7, 0x5C7],
  [0x5D0, 0x5EA], [0x5EF, 0x5F2], [0x610, 0x61A], [0x620, 0x669], [0x66E, 0x6D3], [0x6D5, 0x6DC],
  [0x6DF, 0x6E8], [0x6EA, 0x6FC], [0x6FF, 0x6FF], [0x900, 0x963], [0x966, 0x96F], [0x971, 0x9F1],
  [0x9FC, 0x9FC], [0xA01, 0xAEF], [0xAF9, 0xB6F], [0xB71, 0xBEF], [0xC00, 0xC77], [0xC80, 0xCEF],
  [0xD00, 0xD4E], [0xD54, 0xD6F], [0xD7A, 0xDF3], [0xE01, 0xE3A], [0xE40, 0xE4E], [0xE50, 0xE59],
  [0xE81, 0xEDF], [0xF40, 0xFBC], [0x1000, 0x1049], [0x1050, 0x109D], [0x10A0, 0x10FA],
  [0x10FC, 0x135A], [0x1780, 0x17D3], [0x17E0, 0x17E9], [0x1E00, 0x1FBC], [0x1FBE, 0x1FBE],
  [0x1FC2, 0x1FCC], [0x1FD0, 0x1FDB], [0x1FE0, 0x1FEC], [0x1FF2, 0x1FFC], [0x2C00, 0x2CE4],
  [0x2D00, 0x2D2D], [0x3005, 0x3007], [0x3041, 0x3096], [0x3099, 0x309A], [0x309D, 0x309F],
  [0x30A1, 0x30FA], [0x30FC, 0x30FF], [0x3105, 0x312F], [0x3131, 0x318E], [0x31F0, 0x31FF],
  [0x3400, 0x4DBF], [0x4E00, 0x9FFF], [0xA000, 0xA48C], [0xA640, 0xA66F], [0xA67F, 0xA69F],
  [0xA722, 0xA788], [0xA78B, 0xA7FF], [0xAC00, 0xD7A3], [0xF900, 0xFAFF], [0xFB00, 0xFB06],
  [0xFB1D, 0xFB28], [0xFB2A, 0xFB4F], [0xFE70, 0xFEFC], [0xFF10, 0xFF19], [0xFF21, 0xFF3A],
  [0xFF41, 0xFF5A], [0xFF66, 0xFFDC], [0x20000, 0x323AF]
];
const isNameCharacter = (point) =>
  NameCharacters.some(([first, last]) => point >= first && point <= last);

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
    const points = typeof name === 'string' ? [...name].map((c) => c.codePointAt(0)) : null;
    if (!points || points.length > MaxLevelNameLength || !points.every(isNameCharacter))
      return `"levelName" must be at most ${MaxLevelNameLength} letters, digits, spaces, '-' or '_'`;
  }
  // Optional; a name in Chinese is held to the same length.
  const nameZh = get('levelNameZh');
  if (nameZh !== undefined && (typeof nameZh !== 'string' || [...nameZh].length > MaxLevelNameLength))
    return `"levelNameZh" must be text of at most ${MaxLevelNameLength} characters`;
  return null;
}

// In the catalogue: approved by the operator and not taken out. Everyone may read such a level;
// any other is its maker's alone.
function isPublished(level) {
  return level.get('checked') === true && level.get('public') === true;
}

module.exports = { levelProblem, isPublished };
