// The installable page in headless Chromium: a stub build made installable by scripts/web-pwa is
// served on loopback under /game/, visited once, and must then start with the server gone, keep
// the API and other origins on the network, and give way as a whole to the next build.
import { describe, it, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

const ROOT = fileURLToPath(new URL('../..', import.meta.url));
const CHROMIUM = process.env.CHROMIUM || '/usr/bin/chromium';
const REGISTER = fs.readFileSync(path.join(ROOT, 'web/pwa/register.html'), 'utf8');
const WAIT = { polling: 100, timeout: 30000 };

// Just enough of a build to prove each of its files arrives: the script fetches the module and
// the data and shows them.
function makeBuild(dir, data) {
    fs.rmSync(dir, { recursive: true, force: true });
    fs.mkdirSync(dir, { recursive: true });
    const files = {
        'lockstep.html': `<!doctype html><html><head><meta charset="utf-8"><title>Lockstep</title>
${REGISTER}</head>
<body><p id="status">loading</p><script src="lockstep.js"></script></body></html>`,
        'lockstep.js': `(async () => {
  await WebAssembly.compileStreaming(fetch('lockstep.wasm'));
  const data = await (await fetch('lockstep.data')).text();
  document.getElementById('status').textContent = 'ready ' + data;
})();`,
        'lockstep.wasm': Buffer.from([0, 0x61, 0x73, 0x6d, 1, 0, 0, 0]),
        'lockstep.data': data,
        // A build folder holds the build system's files too; none of them belongs to the page.
        'CMakeCache.txt': 'not part of the page',
    };
    for (const [name, body] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), body);
    execFileSync(path.join(ROOT, 'scripts/web-pwa'), [dir], { stdio: 'pipe' });
    const worker = fs.readFileSync(path.join(dir, 'sw.js'), 'utf8');
    return {
        cache: worker.match(/const CACHE = '([^']+)'/)[1],
        files: JSON.parse(worker.match(/const FILES = (\[.*\]);/)[1]),
    };
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };

// Serves the build under /game/, a page outside its scope at /probe.html and an API under
// /parse/, counting what reaches it.
function siteHandler(dir, hits) {
    return (req, res) => {
        const url = new URL(req.url, 'http://x');
        hits[url.pathname] = (hits[url.pathname] || 0) + 1;
        if (url.pathname.startsWith('/parse/')) {
            res.writeHead(200, { 'Content-Type': 'application/json', 'Cache-Control': 'no-store' });
            return res.end(JSON.stringify({ hit: hits[url.pathname] }));
        }
        if (url.pathname === '/favicon.ico') {
            res.writeHead(204);
            return res.end();
        }
        if (url.pathname === '/probe.html') {
            res.writeHead(200, { 'Content-Type': 'text/html' });
            return res.end('<!doctype html><title>probe</title>');
        }
        const file = path.join(dir, path.basename(url.pathname));
        if (!url.pathname.startsWith('/game/') || !fs.existsSync(file)) {
            res.writeHead(404);
            return res.end();
        }
        const type = TYPES[path.extname(file)] || 'application/octet-stream';
        res.writeHead(200, { 'Content-Type': type });
        res.end(fs.readFileSync(file));
    };
}

function otherOriginHandler(hits) {
    return (req, res) => {
        hits.count += 1;
        res.writeHead(200, {
            'Content-Type': 'application/json',
            'Access-Control-Allow-Origin': '*',
            'Cache-Control': 'no-store',
        });
        res.end(JSON.stringify({ hit: hits.count }));
    };
}

function listen(server, port = 0) {
    return new Promise((resolve) => {
        server.listen(port, '127.0.0.1', () => resolve(server.address().port));
    });
}

function stop(server) {
    server.closeAllConnections();
    return new Promise((resolve) => server.close(resolve));
}

const cacheNames = () => caches.keys();
const cachedPaths = async (name) =>
    (await (await caches.open(name)).keys()).map((request) => new URL(request.url).pathname).sort();
const statusText = () => document.getElementById('status').textContent;
const started = () => document.getElementById('status').textContent !== 'loading';

describe('the installed page', () => {
    const work = fs.mkdtempSync(path.join(os.tmpdir(), 'pwa-offline-'));
    const dir = path.join(work, 'build');
    const siteHits = {};
    const otherHits = { count: 0 };
    let build, site, sitePort, other, otherPort, browser, page, base;

    before(async () => {
        build = makeBuild(dir, 'first');
        site = http.createServer(siteHandler(dir, siteHits));
        sitePort = await listen(site);
        base = `http://127.0.0.1:${sitePort}`;
        other = http.createServer(otherOriginHandler(otherHits));
        otherPort = await listen(other);
        browser = await puppeteer.launch({
            executablePath: CHROMIUM,
            headless: true,
            userDataDir: path.join(work, 'profile'),
            // A name that is not loopback, though it reaches it, makes an insecure origin.
            args: [
                '--no-sandbox',
                '--no-first-run',
                '--host-resolver-rules=MAP lockstep.test 127.0.0.1',
            ],
        });
        page = await browser.newPage();
        await page.goto(`${base}/game/lockstep.html`);
        await page.waitForFunction(
            async () => (await navigator.serviceWorker.ready).active.state === 'activated',
            WAIT,
        );
    });

    after(async () => {
        await browser?.close();
        if (site.listening) await stop(site);
        await stop(other);
        fs.rmSync(work, { recursive: true, force: true });
    });

    it("keeps the build's own files, and only those, in one cache named after them", async () => {
        assert.deepEqual(await page.evaluate(cacheNames), [build.cache]);
        const expected = build.files.map((file) => `/game/${file}`).sort();
        assert.deepEqual(await page.evaluate(cachedPaths, build.cache), expected);
        assert.ok(build.files.includes('lockstep.wasm') && build.files.includes('icon-512.png'));
        assert.ok(!build.files.includes('CMakeCache.txt') && !build.files.includes('sw.js'));
    });

    it('is installable: the browser reads the manifest and finds nothing missing', async () => {
        const cdp = await page.createCDPSession();
        const manifest = await cdp.send('Page.getAppManifest');
        assert.deepEqual(manifest.errors, []);
        const data = JSON.parse(manifest.data);
        assert.equal(data.display, 'standalone');
        assert.match(data.background_color, /^#[0-9a-f]{6}$/);
        const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
        assert.deepEqual(installabilityErrors, []);
    });

    it('sends the API and other origins to the network each time, caching none', async () => {
        // Controlled from here on: the first visit registered the worker, this load uses it.
        await page.reload();
        await page.waitForFunction(() => navigator.serviceWorker.controller !== null, WAIT);
        const answers = await page.evaluate(
            async (otherUrl) => {
                const get = async (url) => (await fetch(url)).json();
                return [
                    await get('/parse/classes/Level'),
                    await get('/parse/classes/Level'),
                    await get(otherUrl),
                    await get(otherUrl),
                ];
            },
            `http://127.0.0.1:${otherPort}/levels`,
        );
        assert.deepEqual(answers, [{ hit: 1 }, { hit: 2 }, { hit: 1 }, { hit: 2 }]);
        const paths = await page.evaluate(cachedPaths, build.cache);
        assert.ok(!paths.some((p) => p.startsWith('/parse/') || p === '/levels'), paths.join(' '));
    });

    it('plays without a worker where the browser offers none, with no error', async () => {
        const plain = await browser.newPage();
        const errors = [];
        plain.on('pageerror', (error) => errors.push(error.message));
        plain.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
        await plain.goto(`http://lockstep.test:${sitePort}/game/lockstep.html`);
        await plain.waitForFunction(started, WAIT);
        assert.deepEqual(
            await plain.evaluate(() => [isSecureContext, 'serviceWorker' in navigator]),
            [false, false],
        );
        assert.equal(await plain.evaluate(statusText), 'ready first');
        assert.deepEqual(errors, []);
        await plain.close();
    });

    it('starts again from the cache with the server stopped', async () => {
        await stop(site);
        await page.reload();
        await page.waitForFunction(started, WAIT);
        assert.equal(await page.evaluate(statusText), 'ready first');
        // The folder itself, as a bookmark of a server's index would open it.
        await page.goto(`${base}/game/`);
        await page.waitForFunction(started, WAIT);
        assert.equal(await page.evaluate(statusText), 'ready first');
        const apiOffline = await page.evaluate(() =>
            fetch('/parse/classes/Level').then(() => 'answered', () => 'failed'),
        );
        assert.equal(apiOffline, 'failed');
    });

    it('gives way to a new build once its old tab is closed, dropping the old cache', async () => {
        const next = makeBuild(dir, 'second');
        assert.notEqual(next.cache, build.cache);
        await listen(site, sitePort);
        await page.reload();
        await page.waitForFunction(
            async () => Boolean((await navigator.serviceWorker.getRegistration())?.waiting),
            WAIT,
        );
        // The open tab still runs the first build whole, beside the second's ready cache.
        assert.equal(await page.evaluate(statusText), 'ready first');
        const both = [build.cache, next.cache].sort();
        assert.deepEqual((await page.evaluate(cacheNames)).sort(), both);

        // A page outside the game's scope watches the switch without holding on to the old build.
        const probe = await browser.newPage();
        await probe.goto(`${base}/probe.html`);
        await page.close();
        await probe.waitForFunction(
            async (name) => JSON.stringify(await caches.keys()) === JSON.stringify([name]),
            WAIT,
            next.cache,
        );
        assert.deepEqual(await probe.evaluate(cachedPaths, next.cache),
            next.files.map((file) => `/game/${file}`).sort());

        await stop(site);
        page = await browser.newPage();
        await page.goto(`${base}/game/lockstep.html`);
        await page.waitForFunction(started, WAIT);
        assert.equal(await page.evaluate(statusText), 'ready second');
    });
});
