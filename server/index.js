// Lockstep's backend: Parse Server on PostgreSQL. Everything comes from the environment, so the
// same file serves a developer's machine, the tests and the operator's host.
'use strict';

const path = require('path');

// Parse Server opens log files in ./logs as soon as it is loaded, before it reads any option;
// logs go to standard output and error instead, and whoever starts the server keeps them.
process.env.PARSE_SERVER_LOGS_FOLDER = 'null';
const { ParseServer } = require('parse-server');
const { closeDrafts } = require('./close-drafts');
const { limitPasswordChecks } = require('./limit');
const { checkQueries } = require('./queries');
const { sharedAllowance } = require('./shared-allowance');

function fail(message) {
  console.error(`lockstep-server: ${message}`);
  process.exit(1);
}

const env = process.env;
for (const name of ['PARSE_APP_ID', 'PARSE_MASTER_KEY', 'DATABASE_URI']) {
  if (!env[name]) fail(`${name} is not set; the server does not start without it`);
}
// Without a REST key Parse Server answers any request that names the application id, which is no
// secret at all.
if (!env.PARSE_REST_KEY) fail('PARSE_REST_KEY is not set; the server does not start without it');
if (env.PARSE_REST_KEY === env.PARSE_MASTER_KEY) fail('PARSE_REST_KEY must differ from the master key');

const port = Number(env.PORT || 1337);
if (!Number.isInteger(port) || port <= 0 || port > 65535) fail(`PORT is not a port number: ${env.PORT}`);
const bind = env.BIND || '127.0.0.1';
// The server calls itself (cloud code, the start-up check) on an address it listens on.
const selfHost = bind === '0.0.0.0' || bind === '::' ? '127.0.0.1' : bind.includes(':') ? `[${bind}]` : bind;
const mountPath = '/parse';
// Behind a proxy on this machine every request comes from loopback: the master key would work
// from anywhere and no rate limit would hold. TRUST_PROXY (for example "loopback") lets the
// address the proxy forwards count instead.
const trustProxy = env.TRUST_PROXY ? { trustProxy: env.TRUST_PROXY } : {};

// The origins of pages served elsewhere that browsers may call the API from (WEB_ORIGIN, comma-
// separated); the page nginx serves beside the API shares its origin and needs none of this.
// Parse Server allows every origin unless told some, and answers a request from any other with
// the first it was told: without WEB_ORIGIN that is a name no page's origin can have.
const webOrigins = (env.WEB_ORIGIN || '').split(',').map((origin) => origin.trim()).filter(Boolean);
for (const origin of webOrigins) {
  let parsed = null;
  try {
    parsed = new URL(origin);
  } catch {}
  if (!parsed || parsed.origin !== origin || !/^https?:$/.test(parsed.protocol)) {
    fail(`WEB_ORIGIN holds something that is not an origin such as https://play.example.org: ${origin}`);
  }
}
const allowOrigin = webOrigins.length ? webOrigins : ['no-cross-origin'];

// Sign-up and every password check, per address, all routes together. Parse Server never
// limits 127.0.0.1, and neither does this unless RATE_LIMIT_INTERNAL is set, which only the tests
// that check the limit want. With REDIS_URL the count is kept there, one for every API process
// that names the same Redis; without it each process counts alone. The guard is added in main,
// once the count can be reached.
const allowance = { count: 10, windowMs: 60 * 1000 };
const limitPasswords = (take) =>
  limitPasswordChecks({
    mountPath,
    ...allowance,
    take,
    limitLoopback: env.RATE_LIMIT_INTERNAL === '1',
    message: 'Too many sign-up or log-in attempts; try again in a minute.',
  });

// Players wait until the levels' reading is set (see closeDrafts); the operator does not, as the
// setting is done with the master key.
let opened;
const opening = new Promise((resolve) => {
  opened = resolve;
});
const guards = [checkQueries];
function guard(req, res, next) {
  const run = (i) => {
    try {
      if (i === guards.length) next();
      else guards[i](req, res, () => run(i + 1));
    } catch (error) {
      next(error);
    }
  };
  if (req.auth && req.auth.isMaster) run(0);
  else opening.then(() => run(0));
}

const everyone = { '*': true };
const signedIn = { requiresAuthentication: true };
const nobody = {};

// Created or completed at every start; fields the data already has are left as they are. Nothing
// but the master key may add a field (Parse Server sets addField to nobody for these classes).
const definitions = [
  {
    className: '_User',
    fields: {
      userData: { type: 'Pointer', targetClass: 'UserData' },
      editorLevelDatas: { type: 'Array' },
    },
    // A user reads and changes only itself: its ACL says so, and find and count are closed.
    classLevelPermissions: {
      find: nobody,
      count: nobody,
      get: everyone,
      create: everyone,
      update: everyone,
      delete: nobody,
    },
  },
  {
    className: 'LevelData',
    fields: {
      levelName: { type: 'String' },
      levelNameZh: { type: 'String' },
      row: { type: 'Number' },
      col: { type: 'Number' },
      map1: { type: 'Array' },
      map2: { type: 'Array' },
      public: { type: 'Boolean' },
      checked: { type: 'Boolean' },
      runnable: { type: 'Boolean' },
      // On an own level: the objectId of its copy last sent for approval.
      sentId: { type: 'String' },
    },
    // Everyone may read levels; the record's ACL decides who writes, and so deletes, it.
    classLevelPermissions: {
      find: everyone,
      count: everyone,
      get: everyone,
      create: signedIn,
      update: signedIn,
      delete: signedIn,
    },
  },
  {
    className: 'UserData',
    fields: {
      unlockLevelId: { type: 'Number' },
      guide: { type: 'Number' },
      // The fewest moves a player won each published level in: level objectId -> moves.
      bestMoves: { type: 'Object' },
    },
    // Reached only through its owner's pointer, under an ACL of the owner alone.
    classLevelPermissions: {
      find: nobody,
      count: nobody,
      get: signedIn,
      create: signedIn,
      update: signedIn,
      delete: nobody,
    },
  },
  // The game uses neither; closed so that no client fills them.
  {
    className: '_Role',
    classLevelPermissions: { find: nobody, count: nobody, get: nobody, create: nobody, update: nobody, delete: nobody },
  },
  {
    className: '_Installation',
    classLevelPermissions: { find: nobody, count: nobody, get: nobody, create: nobody, update: nobody, delete: nobody },
  },
];

// Parse Server only logs a failed schema migration; a server whose classes may be missing or open
// must not take requests, so start-up checks that it ran to the end.
let schemaReady = false;

const options = {
  appId: env.PARSE_APP_ID,
  restAPIKey: env.PARSE_REST_KEY,
  masterKey: env.PARSE_MASTER_KEY,
  databaseURI: env.DATABASE_URI,
  serverURL: `http://${selfHost}:${port}${mountPath}`,
  mountPath,
  port,
  host: bind,
  ...trustProxy,
  allowOrigin,
  cloud: path.join(__dirname, 'cloud', 'main.js'),
  allowClientClassCreation: false,
  enforcePrivateUsers: true,
  enableAnonymousUsers: false,
  enableInsecureAuthAdapters: false,
  encodeParseObjectInCloudFunction: true,
  // In-process calls route through a matcher that this version's router package breaks (it no
  // longer sets the layer's params); over HTTP they take the same way as any request.
  directAccess: false,
  databaseOptions: { allowPublicExplain: false },
  // The newer router for the account pages (the game shows none); the older one is deprecated.
  pages: { enableRouter: true },
  fileUpload: { enableForPublic: false, enableForAnonymousUser: false, enableForAuthenticatedUser: false },
  // Checked after Parse Server has read the keys, the session and the body, before any route.
  requestContextMiddleware: guard,
  // A device retries a write whose answer it lost (a dropped connection, a killed API process,
  // a save queued while offline). Each write carries an X-Parse-Request-Id; the same id seen again
  // within the window is refused as a duplicate (error 159) instead of being applied twice. The
  // ids live in the database, so every API process in front of it sees them.
  // The id alone cannot make a write happen once: it is stored before the write, so a process
  // that dies between the two leaves an id whose write never happened, and its retry is refused
  // all the same. A client that must not lose a create therefore names the new record's objectId
  // itself: a retry of a create that landed is refused as a duplicate objectId (137), one that did
  // not land simply creates it. A 159 only says "seen before", so such a client sends the write
  // again under a new id.
  allowCustomObjectId: true,
  idempotencyOptions: {
    paths: ['classes/.*', 'users', 'users/.*', 'batch', 'functions/.*'],
    ttl: Number(env.IDEMPOTENCY_TTL_SECONDS || 7 * 24 * 3600),
  },
  // A query answers at most a page; the game and the operator's tool read page by page.
  maxLimit: 100,
  // A 7 x 7 level is about 5 kB; a larger body is refused (413) before it is read.
  maxUploadSize: '100kb',
  schema: {
    definitions,
    // Indexes an operator adds by hand stay.
    keepUnknownIndexes: true,
    afterMigration: () => {
      schemaReady = true;
    },
  },
  logsFolder: null,
  // Every save passes a trigger; at the default level each one would log the whole record.
  logLevels: { triggerBeforeSuccess: 'verbose', triggerAfter: 'verbose' },
};

async function main() {
  let shared = null;
  if (env.REDIS_URL) {
    try {
      shared = await sharedAllowance(env.REDIS_URL, allowance);
    } catch (error) {
      fail(`cannot reach Redis at REDIS_URL: ${error && error.message ? error.message : error}`);
    }
  }
  guards.push(limitPasswords(shared && shared.take));
  let server;
  try {
    server = await ParseServer.startApp(options);
  } catch (error) {
    fail(`cannot start: ${error && error.message ? error.message : error}`);
  }
  // Express hands a failed listen (a port in use) to the same callback as a successful one, and
  // Parse Server starts either way; the process would then end by itself with status 0.
  if (!server.server || !server.server.listening) {
    fail(`cannot listen on ${bind}:${port}; is the port in use?`);
  }
  if (!schemaReady) {
    fail('the classes could not be set up; see the messages above');
  }
  try {
    // Parse Server made the SDK global, set up with the master key.
    const changed = await closeDrafts(global.Parse);
    if (changed) console.log(`lockstep-server: closed ${changed} level(s) to all but their makers`);
  } catch (error) {
    fail(`cannot set who reads the levels: ${error && error.message ? error.message : error}`);
  }
  opened();
  console.log(`lockstep-server: listening on ${options.serverURL}`);

  // Parse Server's own handlers leave the process to end by itself, and their shutdown closes the
  // database while requests are still using it and then cuts their connections: every player with
  // a request in flight gets no answer, and a write may be left with its request id stored but not
  // made. These replace them: no new connection is taken, what is in flight is answered (a
  // connection kept open between requests is closed as soon as it falls idle), and the database
  // is closed only then; the process ends once that is done, or after a grace period.
  process.removeAllListeners('SIGTERM');
  process.removeAllListeners('SIGINT');
  const stop = () => {
    setTimeout(() => process.exit(0), 10000).unref();
    const listener = server.server;
    const drained = new Promise((resolve) => listener.close(resolve));
    const closeIdle = setInterval(() => listener.closeIdleConnections(), 50);
    listener.closeIdleConnections();
    drained
      .then(() => {
        clearInterval(closeIdle);
        return server.config.databaseController.adapter.handleShutdown();
      })
      .then(
        () => process.exit(0),
        () => process.exit(1),
      );
  };
  process.once('SIGTERM', stop);
  process.once('SIGINT', stop);
}

main();
