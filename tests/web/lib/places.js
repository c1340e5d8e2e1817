// Where a node of the layout sits on the canvas, read from the game's own layout files, so a
// button that moves there moves here too. Paths are the driver's: a screen's name, then the names
// of descendants at any depth (`UIHome/EditorLevelButton`). Only nodes centred in their parents
// are placed; a list's rows and a grid's cells are reckoned from their containers below.
import { readFileSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const LayoutDir = fileURLToPath(new URL('../../../assets/layout/', import.meta.url));

const Files = readdirSync(LayoutDir)
  .filter((f) => f.endsWith('.json'))
  .map((f) => JSON.parse(readFileSync(path.join(LayoutDir, f), 'utf8')));
const byName = (key) => new Map(Files.flatMap((f) => f[key] ?? []).map((n) => [n.name, n]));
const Screens = byName('screens');
const Templates = byName('templates');

function centred(node) {
  const [min, max] = [node.anchorMin ?? [0.5, 0.5], node.anchorMax ?? [0.5, 0.5]];
  return node.stretch || (min[0] === max[0] && min[1] === max[1] && min[0] === 0.5 && min[1] === 0.5);
}

// The chain of nodes from `node` down to the first descendant named `name`, depth first.
function find(node, name) {
  for (const child of node.children ?? []) {
    if (child.name === name) return [child];
    const below = find(child, name);
    if (below) return [child, ...below];
  }
  return null;
}

// The node at `nodePath`, with its centre and size in canvas units.
export function place(nodePath, { landscape = false } = {}) {
  const [screenName, ...names] = nodePath.split('/');
  let node = Screens.get(screenName);
  if (!node) throw new Error(`no screen ${screenName} in the layout`);
  let [x, y] = [0, 0];
  for (const name of names) {
    const chain = find(node, name);
    if (!chain) throw new Error(`no ${name} under ${node.name} in the layout`);
    for (const step of chain) {
      if (!centred(step)) throw new Error(`${step.name} is anchored off its parent's centre`);
      const pos = (landscape && step.landscape?.pos) || step.pos || [0, 0];
      x += pos[0];
      y += pos[1];
      node = step;
    }
  }
  const size = (landscape && node.landscape?.size) || node.size;
  return { x, y, size, node };
}

// The centre of cell `index` (row by row from the top left) of the grid at `gridPath`.
export function cell(gridPath, index, options) {
  const { x, y, size, node } = place(gridPath, options);
  const grid = node.widgets.find((w) => w.kind === 'grid');
  const [w, h] = grid.cell;
  const [sx, sy] = grid.spacing ?? [0, 0];
  const [row, col] = [Math.floor(index / grid.columns), index % grid.columns];
  return {
    x: x - size[0] / 2 + w / 2 + col * (w + sx),
    y: y + size[1] / 2 - h / 2 - row * (h + sy),
  };
}

// The centre of `child` (a node of the row's template) in row `index` of the list at
// `listPath`, the list scrolled to its top.
export function row(listPath, index, child, options) {
  const { x, y, size, node } = place(listPath, options);
  const list = node.widgets.find((w) => w.kind === 'list');
  const offset = child ? template(list.row, child) : [0, 0];
  return {
    x: x + offset[0],
    y: y + size[1] / 2 - list.rowHeight / 2 - index * list.rowHeight + offset[1],
  };
}

function template(name, child) {
  const chain = find(Templates.get(name), child);
  if (!chain) throw new Error(`no ${child} in the row ${name}`);
  return chain.reduce(([x, y], step) => [x + (step.pos?.[0] ?? 0), y + (step.pos?.[1] ?? 0)], [0, 0]);
}
