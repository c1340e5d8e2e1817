// A tiny static server for the web build on a loopback port. A test stops it to see the page
// start offline and starts it again on the same port, so the page keeps its origin (and with it
// its storage and service worker).
import { createReadStream } from 'node:fs';
import { stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

// Browsers refuse to compile a module served as anything but application/wasm, and a service
// worker or manifest with a wrong type is ignored.
const Types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.ogg': 'audio/ogg',
  '.ttf': 'font/ttf',
  '.otf': 'font/otf',
  '.woff2': 'font/woff2',
  '.txt': 'text/plain; charset=utf-8',
};

export function typeOf(file) {
  return Types[path.extname(file).toLowerCase()] ?? 'application/octet-stream';
}

// The file under `root` that a request path names, or null when it would leave `root`.
export function resolve(root, urlPath, index) {
  let name;
  try {
    name = decodeURIComponent(urlPath.split('?')[0]);
  } catch {
    return null;
  }
  if (name.endsWith('/')) name += index;
  const file = path.resolve(root, '.' + path.posix.normalize('/' + name));
  const base = path.resolve(root);
  return file === base || file.startsWith(base + path.sep) ? file : null;
}

export class StaticServer {
  constructor(root, { index = 'lockstep.html' } = {}) {
    this.root = root;
    this.index = index;
    this.port = 0;
    this.requests = [];
    this._server = null;
    this._sockets = new Set();
  }

  get url() {
    return `http://127.0.0.1:${this.port}/`;
  }

  // Listens on the port it had before, or on a free one the first time.
  async start() {
    const server = createServer((req, res) => this._answer(req, res));
    server.on('connection', (socket) => {
      this._sockets.add(socket);
      socket.on('close', () => this._sockets.delete(socket));
    });
    await new Promise((done, fail) => {
      server.once('error', fail);
      server.listen(this.port, '127.0.0.1', done);
    });
    this._server = server;
    this.port = server.address().port;
    return this;
  }

  // Closes the port and every open connection, so the browser sees the server gone at once.
  async stop() {
    if (!this._server) return;
    const server = this._server;
    this._server = null;
    for (const socket of this._sockets) socket.destroy();
    await new Promise((done) => server.close(done));
  }

  async _answer(req, res) {
    this.requests.push(req.url);
    const file = resolve(this.root, req.url, this.index);
    if (!file || (req.method !== 'GET' && req.method !== 'HEAD')) {
      res.writeHead(file ? 405 : 403).end();
      return;
    }
    let info;
    try {
      info = await stat(file);
    } catch {
      info = null;
    }
    if (!info?.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found');
      return;
    }
    // Every answer is fresh, so a test sees what the build holds now, not a browser's copy.
    res.writeHead(200, {
      'Content-Type': typeOf(file),
      'Content-Length': info.size,
      'Cache-Control': 'no-cache',
    });
    if (req.method === 'HEAD') res.end();
    else createReadStream(file).pipe(res);
  }
}

// `node serve.js DIR [PORT]` serves DIR until stopped and prints its address.
if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node serve.js DIR [PORT]');
    process.exit(2);
  }
  const server = new StaticServer(root);
  server.port = Number(port ?? 0);
  await server.start();
  console.log(server.url);
}
