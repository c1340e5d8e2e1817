// What the run measured, per kind of request: how long each took as the player waited for it
// (its retries included), and every try that failed, split into those tried again and those the
// player saw fail. Printed as Markdown tables.
'use strict';

class Stats {
  constructor() {
    this.kinds = new Map();
    this.errors = new Map();
    this.started = performance.now();
    this.ended = null;
  }

  kind(name) {
    if (!this.kinds.has(name)) this.kinds.set(name, { latencies: [], retried: 0 });
    return this.kinds.get(name);
  }

  error(kind, what) {
    const key = `${kind}\u0000${what}`;
    if (!this.errors.has(key)) this.errors.set(key, { kind, what, retried: 0, seen: 0 });
    return this.errors.get(key);
  }

  record(kind, ms, status, retries) {
    const entry = this.kind(kind);
    entry.latencies.push(ms);
    if (retries > 0) ++entry.retried;
  }

  // A try that got no answer the server meant; `last` when no other try follows.
  failedTry(kind, what, last) {
    const entry = this.error(kind, what);
    if (last) ++entry.seen;
    else ++entry.retried;
    if (last) this.kind(kind).latencies.push(null);
  }

  // A retried create refused because the record it names is there: an earlier try made it, and
  // the player is told it was stored.
  landed(kind) {
    ++this.error(kind, 'record already there on a retry, taken as stored').retried;
  }

  // An answer that refused the request: the player sees it.
  refused(kind, what) {
    ++this.error(kind, what).seen;
  }

  stop() {
    this.ended = performance.now();
  }

  seconds() {
    return ((this.ended ?? performance.now()) - this.started) / 1000;
  }

  seenErrors() {
    let seen = 0;
    for (const entry of this.errors.values()) seen += entry.seen;
    return seen;
  }

  table() {
    const seconds = this.seconds();
    const rows = [...this.kinds.entries()].sort(([a], [b]) => a.localeCompare(b));
    const lines = [
      '| request | count | per s | p50 ms | p95 ms | p99 ms | retried | failed |',
      '|---|---:|---:|---:|---:|---:|---:|---:|',
    ];
    let total = 0;
    let all = [];
    for (const [name, { latencies, retried }] of rows) {
      const answered = latencies.filter((ms) => ms !== null);
      const failed = latencies.length - answered.length;
      total += latencies.length;
      all = all.concat(answered);
      lines.push(row(name, latencies.length, seconds, answered, retried, failed));
    }
    const retried = rows.reduce((sum, [, entry]) => sum + entry.retried, 0);
    const failed = total - all.length;
    lines.push(row('**all**', total, seconds, all, retried, failed));
    return lines.join('\n');
  }

  errorTable() {
    if (this.errors.size === 0) return 'No request failed, not even a try that was retried.';
    const lines = ['| request | error | tries retried | seen by the player |', '|---|---|---:|---:|'];
    const rows = [...this.errors.values()].sort((a, b) => a.kind.localeCompare(b.kind) || a.what.localeCompare(b.what));
    for (const { kind, what, retried, seen } of rows) lines.push(`| ${kind} | ${what} | ${retried} | ${seen} |`);
    return lines.join('\n');
  }
}

// The value below which `fraction` of the sorted values lie (nearest rank).
function percentile(sorted, fraction) {
  if (sorted.length === 0) return null;
  const rank = Math.max(1, Math.ceil(fraction * sorted.length));
  return sorted[rank - 1];
}

function row(name, count, seconds, answered, retried, failed) {
  const sorted = [...answered].sort((a, b) => a - b);
  const ms = (fraction) => {
    const value = percentile(sorted, fraction);
    return value === null ? '-' : value.toFixed(1);
  };
  return `| ${name} | ${count} | ${(count / seconds).toFixed(1)} | ${ms(0.5)} | ${ms(0.95)} | ${ms(0.99)} | ${retried} | ${failed} |`;
}

module.exports = { Stats, percentile };
