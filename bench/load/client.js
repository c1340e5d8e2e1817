// Requests to the API as the game's client makes them: the same headers, a connection kept open
// between requests, and a failed transfer or a proxy's 502/503/504 tried again a bounded number
// of times with growing pauses. A write carries an X-Parse-Request-Id of its own, so that the
// server refuses a second landing as a duplicate (159). The server stores that id before the
// write, so a 159 only says the id was seen, not that the write was made: the write goes again
// under a fresh id, which is safe because every write here is idempotent (fields set, AddUnique,
// creates of records the client names). A create whose retry is refused because the record it
// names exists (137, or a sign-up's name taken) has landed.
'use strict';

const http = require('http');
const https = require('https');
const { randomUUID } = require('crypto');

const DuplicateRequest = 159;
const retriedStatuses = new Set([502, 503, 504]);
// The pauses after each failed try, in ms; their sum outlasts an API process's restart.
const pauses = [250, 500, 1000, 2000, 3000, 3000, 3000, 3000, 3000];
// What the game's client allows a request.
const attemptTimeoutMs = 15000;

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class Client {
  constructor(options, stats) {
    this.base = new URL(options.server);
    this.appId = options.appId;
    this.restKey = options.restKey;
    this.masterKey = options.masterKey;
    this.stats = stats;
    this.budget = options.maxRequests;
    this.sent = 0;
    const secure = this.base.protocol === 'https:';
    this.transport = secure ? https : http;
    this.agent = new this.transport.Agent({
      keepAlive: true,
      maxSockets: Infinity,
      ...(secure && options.caText ? { ca: options.caText } : {}),
    });
    this.closed = false;
  }

  // Whether the request cap leaves room for another request.
  hasBudget() {
    return this.sent < this.budget;
  }

  // Ends every transfer in flight: they fail as a network error, without a retry.
  close() {
    this.closed = true;
    this.agent.destroy();
  }

  // One try: resolves with { status, body } or { error } for a transfer that got no answer.
  once({ method, path, body, headers }) {
    return new Promise((resolve) => {
      const text = body === undefined ? '' : JSON.stringify(body);
      const url = new URL(this.base.pathname + path, this.base);
      const request = this.transport.request(
        url,
        {
          method,
          agent: this.agent,
          timeout: attemptTimeoutMs,
          headers: { ...headers, ...(text ? { 'Content-Type': 'application/json' } : {}) },
        },
        (response) => {
          const chunks = [];
          response.on('data', (chunk) => chunks.push(chunk));
          response.on('end', () => {
            const raw = Buffer.concat(chunks).toString('utf8');
            let parsed = null;
            try {
              parsed = JSON.parse(raw);
            } catch {
              // A proxy's error page: the status says enough.
            }
            resolve({ status: response.statusCode, body: parsed, bytes: raw.length });
          });
          response.on('error', (error) => resolve({ error: error.code || 'aborted' }));
        },
      );
      request.on('timeout', () => request.destroy(Object.assign(new Error('timeout'), { code: 'timeout' })));
      request.on('error', (error) => resolve({ error: error.code || error.message }));
      request.end(text);
    });
  }

  headersFor({ token, master, requestId }) {
    const headers = { 'X-Parse-Application-Id': this.appId };
    if (master) headers['X-Parse-Master-Key'] = this.masterKey;
    else headers['X-Parse-REST-API-Key'] = this.restKey;
    if (token) headers['X-Parse-Session-Token'] = token;
    if (requestId) headers['X-Parse-Request-Id'] = requestId;
    return headers;
  }

  // A request of `kind` (the report's row) until it is answered or its tries are spent. Answers
  // { outcome, status, body }: "answered" for any answer the server meant (2xx or a refusal),
  // "landed" for a create whose retry found its record there (one of `landedOn`'s codes), "lost"
  // when no try got an answer (a write then may or may not have landed), "skipped" when the
  // request cap left no room. `expected` lists the error codes the game takes as an answer rather
  // than a failure (a log-in of a device the server does not know yet).
  async send(kind, { method, path, body, token, master = false, landedOn = [] }, expected = []) {
    if (!this.hasBudget() || this.closed) return { outcome: 'skipped' };
    const write = method !== 'GET';
    const headersNow = () => this.headersFor({ token, master, requestId: write ? randomUUID() : undefined });
    let headers = headersNow();
    const started = performance.now();
    for (let attempt = 0; ; ++attempt) {
      ++this.sent;
      const answer = await this.once({ method, path, body, headers });
      const code = answer.body && answer.body.code;
      // Seen before, made or not: tried again like a lost answer, under a fresh id.
      const seenBefore = write && code === DuplicateRequest;
      if (seenBefore) headers = headersNow();
      const failure =
        answer.error ||
        (seenBefore ? `${answer.status} ${code}` : retriedStatuses.has(answer.status) ? String(answer.status) : null);
      if (!failure) {
        const landed = attempt > 0 && landedOn.includes(code);
        this.stats.record(kind, performance.now() - started, answer.status, attempt);
        if (landed) this.stats.landed(kind);
        if (answer.status >= 400 && !landed && !expected.includes(code)) this.stats.refused(kind, `${answer.status} ${code ?? ''}`.trim());
        return { outcome: landed ? 'landed' : 'answered', status: answer.status, body: answer.body || {} };
      }
      const last = attempt >= pauses.length || this.closed;
      this.stats.failedTry(kind, failure, last);
      if (last) return { outcome: 'lost' };
      // The server that said 159 is answering: no reason to wait.
      if (!seenBefore) await sleep(pauses[attempt] * (0.75 + Math.random() / 2));
      if (this.closed) {
        this.stats.failedTry(kind, 'stopped', true);
        return { outcome: 'lost' };
      }
    }
  }
}

module.exports = { Client, DuplicateRequest };
