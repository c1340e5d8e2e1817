// How the game letterboxes its canvas into the page: 750 x 1334 units upright, turned when the
// canvas element is wider than tall, one uniform scale that fits it, centred. The canvas then
// grows along one side to cover the element, so the centre stays where it is.
export const Canvas = { width: 750, height: 1334 };

// The page point (CSS pixels) of canvas point (x, y) in a canvas element at `box`.
export function CanvasPoint(box, x, y) {
  const turned = box.width > box.height;
  const w = turned ? Canvas.height : Canvas.width;
  const h = turned ? Canvas.width : Canvas.height;
  const scale = Math.min(box.width / w, box.height / h);
  return {
    x: box.left + box.width / 2 + x * scale,
    y: box.top + box.height / 2 - y * scale,
  };
}
