// Query options Parse Server hands to the database as they come: a negative or fractional
// limit or skip, or a `where` that is not a JSON object, fails there and is answered with 500.
// They are the caller's mistake, answered 400 with the query code before any handler runs.
'use strict';

// Parse.Error.INVALID_QUERY.
const InvalidQueryCode = 102;

// As Parse Server reads a query's options: the body of a GET (or a POST made one with
// _method), then the URL's parameters, each taken as JSON where it is JSON.
function optionsOf(req) {
  const options = req.body && typeof req.body === 'object' ? { ...req.body } : {};
  for (const [key, value] of Object.entries(req.query || {})) {
    try {
      options[key] = JSON.parse(value);
    } catch {
      options[key] = value;
    }
  }
  return options;
}

const isCount = (value) =>
  (typeof value === 'number' && Number.isSafeInteger(value) && value >= 0) ||
  (typeof value === 'string' && /^[0-9]{1,15}$/.test(value));

function whereOf(value) {
  if (typeof value !== 'string') return value;
  try {
    return JSON.parse(value);
  } catch {
    return undefined;
  }
}

const isObject = (value) => value !== null && typeof value === 'object' && !Array.isArray(value);

function queryProblem(options) {
  for (const key of ['limit', 'skip'])
    if (key in options && !isCount(options[key])) return `${key} must be a whole number from 0`;
  if ('where' in options && !isObject(whereOf(options.where))) return 'where must be a JSON object';
  return null;
}

function checkQueries(req, res, next) {
  const reads = req.method === 'GET' || req.method === 'HEAD';
  const problem = reads ? queryProblem(optionsOf(req)) : null;
  if (!problem) return next();
  res.status(400).json({ code: InvalidQueryCode, error: problem });
}

module.exports = { checkQueries };
