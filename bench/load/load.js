// The load test: many simulated devices play against the server for a bounded time and number of
// requests, optionally while an API process is taken away and brought back, then the stored data
// is checked against every write the server acknowledged. Prints a Markdown report; exits 1 when
// an acknowledged write is missing or doubled, 2 when the run could not be made.
'use strict';

const fs = require('fs');
const { execFile } = require('child_process');
const { randomBytes } = require('crypto');
const { parse, usage, UsageError } = require('./options');
const { Client } = require('./client');
const { Stats } = require('./stats');
const { Device } = require('./device');
const { grid, query, published } = require('./game');
const { verify, counts } = require('./verify');

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
// How long the devices may take to finish what they began once the time is up.
const graceMs = 60000;

function say(message) {
  console.error(`load: ${message}`);
}

function control(ctl, command) {
  const started = performance.now();
  return new Promise((resolve, reject) => {
    execFile(ctl, command.split(' '), { timeout: 120000 }, (error, stdout, stderr) => {
      if (error) reject(new Error(`"${command}" failed: ${String(stderr).trim() || error.message}`));
      else resolve((performance.now() - started) / 1000);
    });
  });
}

// Published levels for the devices to download, as the operator publishes them, until the
// catalogue holds `wanted`.
async function seedCatalogue(admin, run, wanted) {
  const answer = await admin.send('seed', {
    method: 'GET',
    path: `/classes/LevelData?${query(published, { count: 1, limit: 0 })}`,
    master: true,
  });
  if (answer.status !== 200) throw new Error('the catalogue could not be counted');
  for (let i = answer.body.count; i < wanted; ++i) {
    const size = 3 + (i % 5);
    const cells = grid(size, size, (r, c) => (r * 3 + c + i) % 9);
    const made = await admin.send('seed', {
      method: 'POST',
      path: '/classes/LevelData',
      body: { levelName: `C${run}-${i}`, row: size, col: size, map1: cells, map2: cells, public: true, checked: true, runnable: true },
      master: true,
    });
    if (made.status !== 201) throw new Error('a catalogue level could not be published');
  }
}

// Takes the API process away at the middle of the run and back after `killFor` seconds; the
// answer says when, for the report.
async function outage(options, startedAt, endsAt) {
  const [kill, start] = options.killCommands;
  await sleep(Math.max(0, (endsAt - startedAt) / 2 - (options.killFor * 1000) / 2));
  const at = (performance.now() - startedAt) / 1000;
  say(`${kill} at ${at.toFixed(1)} s`);
  const killTook = await control(options.ctl, kill);
  await sleep(options.killFor * 1000);
  say(`${start}`);
  const startTook = await control(options.ctl, start);
  return { at, killTook, away: options.killFor + startTook, kill, start };
}

// The returning devices' first launch, before the run and outside its figures: a few at a time,
// as players' first launches spread over days.
async function firstLaunches(options, devices, client) {
  const before = new Client({ ...options, maxRequests: Infinity }, new Stats());
  const together = 8;
  for (let i = 0; i < devices.length; i += together) {
    const some = devices.slice(i, i + together);
    await Promise.all(
      some.map(async (device) => {
        device.client = before;
        if (!(await device.launch())) throw new Error(`a first launch before the run failed (${device.name})`);
        device.client = client;
        device.sessions = 0;
      }),
    );
  }
  before.close();
}

function report(options, stats, client, devices, outageDone, check) {
  const sessions = devices.reduce((sum, d) => sum + d.sessions, 0);
  const failedLaunches = devices.reduce((sum, d) => sum + d.failedLaunches, 0);
  const seconds = stats.seconds();
  const title = `Load test: ${options.devices} devices for ${options.seconds} s`;
  const lines = [`### ${title}${outageDone ? ', one API process taken away in the middle' : ''}`, ''];
  if (outageDone)
    lines.push(
      `\`${outageDone.kill}\` at ${outageDone.at.toFixed(1)} s; \`${outageDone.start}\` ${options.killFor} s later; ` +
        `answering again ${outageDone.away.toFixed(1)} s after it went away.`,
      '',
    );
  lines.push(
    `${client.sent} HTTP requests (retries included) in ${seconds.toFixed(1)} s: ` +
      `**${(client.sent / seconds).toFixed(1)} requests per second**; ` +
      `${sessions} launches, ${failedLaunches} of them stopped by a failed request.`,
    '',
    stats.table(),
    '',
    'Errors, by request and answer (or transfer error):',
    '',
    stats.errorTable(),
    '',
  );
  if (check.problems.length === 0)
    lines.push(
      `Check: ${check.users} accounts and ${check.levels} levels made by the run; ` +
        'every write the server acknowledged is stored exactly once.',
    );
  else lines.push(`Check: **${check.problems.length} acknowledged writes lost or doubled**:`, '', ...check.problems.map((p) => `- ${p}`));
  return lines.join('\n');
}

async function main() {
  let options;
  try {
    options = parse(process.argv.slice(2), process.env);
  } catch (error) {
    if (!(error instanceof UsageError)) throw error;
    if (error.message) say(error.message);
    console.error(usage);
    return error.message ? 2 : 0;
  }
  const run = randomBytes(4).toString('hex').slice(0, 5);
  const admin = new Client({ ...options, maxRequests: Infinity }, new Stats());
  await seedCatalogue(admin, run, options.catalogue);
  const before = await counts(admin);

  const client = new Client(options, null);
  // Set once the devices that launched before are done.
  let startedAt = Infinity;
  let endsAt = Infinity;
  const live = () => performance.now() < endsAt && client.hasBudget();
  // A pause ends early when the run does.
  const pause = (ms) => sleep(Math.max(0, Math.min(ms, endsAt - performance.now())));
  const devices = [];
  for (let index = 0; index < options.devices; ++index)
    devices.push(new Device({ index, run, client, seed: options.seed, live, sleep: pause }));
  const returning = Math.round((options.devices * options.returning) / 100);
  if (returning > 0) say(`first launches of the ${returning} returning devices`);
  await firstLaunches(options, devices.slice(0, returning), client);

  const stats = new Stats();
  client.stats = stats;
  startedAt = performance.now();
  endsAt = startedAt + options.seconds * 1000;
  say(`${options.devices} devices for ${options.seconds} s against ${options.server}`);

  const outageRun = options.killApi ? outage(options, startedAt, endsAt) : Promise.resolve(null);
  const playing = Promise.all(devices.map((device) => device.run()));
  const late = setTimeout(() => {
    say('devices still busy after the grace period: their requests are given up');
    client.close();
  }, options.seconds * 1000 + graceMs);
  const [outageDone] = await Promise.all([outageRun, playing]);
  clearTimeout(late);
  stats.stop();
  client.close();

  const check = await verify(admin, run, devices, before);
  admin.close();
  const text = report(options, stats, client, devices, outageDone, check);
  console.log(text);
  if (options.out) fs.writeFileSync(options.out, `${text}\n`);
  return check.problems.length === 0 ? 0 : 1;
}

main().then(
  (status) => process.exit(status),
  (error) => {
    say(error && error.message ? error.message : String(error));
    process.exit(2);
  },
);
