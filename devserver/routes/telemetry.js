'use strict';
// The telemetry ingestion service: POST /v2/track takes one JSON envelope per request and answers
// 200 {"itemsAccepted": 1}, or 400 {"itemsReceived": 1, "itemsAccepted": 0, "errors": [reason]} with the log
// line "telemetry refused: <reason>" (the reason names what is wrong, never a value). What it checks: a JSON
// content type; no Authorization, tenant or correlation headers (telemetry goes straight to the HTTP client);
// valid UTF-8; the Production instrumentation key; the envelope's name equal to data.baseType and one of the
// seven kinds; the tags and payload members present and in their order; the date and span forms; and that no
// known account's device identifier, no issued token and no client secret appears anywhere in the body.
// Faults come from the control API's scripts, which run before this route.
// Control: GET /_control/telemetry {items: [envelopes in order], refused: [{reason}]}; DELETE empties both.

const { knownSecrets } = require('../lib/secrets');

const PRODUCTION_IKEY = 'd1f7b3e9-5a2c-4d8f-96e1-3c7a9f5b2d84';
const TAGS = ['ai.device.id', 'ai.device.locale', 'ai.device.model', 'ai.device.oemName', 'ai.device.osVersion',
  'ai.device.type', 'ai.user.id', 'ai.session.id', 'ai.operation.id', 'ai.operation.name', 'ai.operation.parentId'];
// Payload members by kind, in order; "RequestData" carries either a correlation or a request.
const MEMBERS = {
  EventData: [['name', 'id', 'properties', 'measurements']],
  ExceptionData: [['exceptions', 'properties', 'problemId']],
  RequestData: [['name', 'id', 'duration', 'time', 'responseCode', 'properties', 'measurements'],
    ['name', 'properties', 'measurements', 'id', 'url', 'duration', 'responseCode', 'success']],
  PageViewData: [['name', 'properties', 'measurements', 'id', 'url', 'duration']],
  MetricData: [['metrics', 'properties']],
  MessageData: [['name', 'properties', 'measurements', 'message']],
};
const DATE = /^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}(\.\d{0,6}[1-9])?(Z|[+-]\d{2}:\d{2})$/;
const SPAN = /^-?(\d+\.)?\d{2}:\d{2}:\d{2}(\.\d{7})?$/;
const FORBIDDEN_HEADERS = ['authorization', 'x-tenant-id', 'x-correlation-id', 'x-parent-id'];

function sameOrder(object, names) {
  const keys = Object.keys(object || {});
  return keys.length === names.length && keys.every((k, i) => k === names[i]);
}

function isMap(value) {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

function check(req, ctx) {
  if (!String(req.get('content-type') || '').toLowerCase().startsWith('application/json')) return 'content type is not JSON';
  for (const name of FORBIDDEN_HEADERS) if (req.get(name) !== undefined) return `unexpected header ${name}`;
  let text;
  try {
    text = new TextDecoder('utf-8', { fatal: true }).decode(req.rawBody);
  } catch {
    return 'body is not valid UTF-8';
  }
  for (const secret of knownSecrets(ctx)) if (text.includes(secret)) return 'body carries a credential';
  let envelope;
  try {
    envelope = JSON.parse(text);
  } catch {
    return 'body is not JSON';
  }
  if (!isMap(envelope)) return 'envelope is not an object';
  if (!sameOrder(envelope, ['iKey', 'time', 'name', 'tags', 'data'])) return 'envelope members missing or out of order';
  if (envelope.iKey !== PRODUCTION_IKEY) return 'unknown instrumentation key';
  if (!(envelope.name in MEMBERS)) return 'unknown envelope name';
  if (typeof envelope.time !== 'string' || !DATE.test(envelope.time)) return 'envelope time is not an ISO date';
  const tags = envelope.tags;
  if (!isMap(tags)) return 'tags are not an object';
  const tagKeys = Object.keys(tags);
  if (tagKeys.length < TAGS.length || !TAGS.every((t, i) => tagKeys[i] === t)) return 'tags missing or out of order';
  for (const k of tagKeys) if (tags[k] !== null && typeof tags[k] !== 'string') return 'a tag is not a text';
  const data = envelope.data;
  if (!isMap(data) || !sameOrder(data, ['baseType', 'baseData'])) return 'data members missing or out of order';
  if (data.baseType !== envelope.name) return 'name differs from data.baseType';
  const base = data.baseData;
  if (!isMap(base) || !MEMBERS[envelope.name].some((order) => sameOrder(base, order))) {
    return 'payload members missing or out of order';
  }
  if (!isMap(base.properties)) return 'properties are not an object';
  for (const v of Object.values(base.properties)) if (v !== null && typeof v !== 'string') return 'a property is not a text';
  if ('duration' in base && (typeof base.duration !== 'string' || !SPAN.test(base.duration))) return 'duration is not a span';
  if ('time' in base && (typeof base.time !== 'string' || !DATE.test(base.time))) return 'payload time is not an ISO date';
  if (envelope.name === 'ExceptionData' && (!Array.isArray(base.exceptions) || base.exceptions.length !== 1)) {
    return 'exceptions must hold one entry';
  }
  if (envelope.name === 'MetricData' && (!Array.isArray(base.metrics) || base.metrics.length !== 1)) {
    return 'metrics must hold one entry';
  }
  return { envelope };
}

module.exports = function register(app, ctx) {
  const items = [];
  const refused = [];
  ctx.control.onReset(() => {
    items.length = 0;
    refused.length = 0;
  });

  app.post('/v2/track', (req, res) => {
    const result = check(req, ctx);
    if (typeof result === 'string') {
      refused.push({ reason: result });
      ctx.log(`telemetry refused: ${result}`);
      return res.status(400).json({ itemsReceived: 1, itemsAccepted: 0, errors: [result] });
    }
    items.push(result.envelope);
    res.json({ itemsAccepted: 1 });
  });

  ctx.controlRouter.get('/telemetry', (req, res) => res.json({ items, refused }));
  ctx.controlRouter.delete('/telemetry', (req, res) => {
    items.length = 0;
    refused.length = 0;
    res.json({ ok: true });
  });
};
