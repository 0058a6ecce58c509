'use strict';
// The user-report service that testers' reports go to:
//   POST /user-reports/api/projects/:project/ping     any JSON body -> 201 {id}
//   POST /user-reports/api/projects/:project/reports  one report -> 201 {id}
// A report is a JSON object: projectIdentifier (the path's project), summary (text), dimensions, fields and
// deviceMetadata (lists of {name, value} texts), events, measures, screenshots and thumbnail ({width, height,
// dataBase64} with a PNG inside). What is refused answers 400 {errors: [reason]} and logs
// "user report refused: <reason>" (never a value): a body that is not JSON, a project that is not the path's,
// a missing summary, a malformed list, a picture that is not a base64 PNG, or a known account's device
// identifier, an issued token or the client secret anywhere in the body. An unknown project answers 404.
// Faults come from the control API's scripts.
// Control: GET /_control/user-reports {pings: [{project}], reports: [reports in order], refused: [{reason}]}.

const { knownSecrets } = require('../lib/secrets');

const PROJECT = 'korvane';
const PNG_SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);
const BASE64 = /^[A-Za-z0-9+/]*={0,2}$/;

function isPairList(value) {
  return Array.isArray(value) &&
    value.every((p) => p && typeof p === 'object' && typeof p.name === 'string' && typeof p.value === 'string');
}

function isPicture(value) {
  if (!value || typeof value !== 'object') return false;
  if (!Number.isInteger(value.width) || !Number.isInteger(value.height) || value.width <= 0 || value.height <= 0) {
    return false;
  }
  if (typeof value.dataBase64 !== 'string' || value.dataBase64.length % 4 !== 0 || !BASE64.test(value.dataBase64)) {
    return false;
  }
  const bytes = Buffer.from(value.dataBase64, 'base64');
  if (bytes.length < 24 || !bytes.subarray(0, 8).equals(PNG_SIGNATURE)) return false;
  // The IHDR chunk names the picture's size.
  return bytes.readUInt32BE(16) === value.width && bytes.readUInt32BE(20) === value.height;
}

function check(req, ctx) {
  if (!String(req.get('content-type') || '').toLowerCase().startsWith('application/json')) return 'content type is not JSON';
  const text = req.rawBody ? req.rawBody.toString('utf8') : '';
  for (const secret of knownSecrets(ctx)) if (text.includes(secret)) return 'body carries a credential';
  let report;
  try {
    report = JSON.parse(text);
  } catch {
    return 'body is not JSON';
  }
  if (!report || typeof report !== 'object' || Array.isArray(report)) return 'body is not an object';
  if (report.projectIdentifier !== req.params.project) return 'project does not match';
  if (typeof report.summary !== 'string') return 'summary missing';
  for (const list of ['dimensions', 'fields', 'deviceMetadata']) {
    if (!isPairList(report[list])) return `${list} malformed`;
  }
  if (!Array.isArray(report.events) || !Array.isArray(report.measures)) return 'events or measures malformed';
  if (!Array.isArray(report.screenshots) || !report.screenshots.every(isPicture)) return 'screenshot is not a PNG';
  if (report.thumbnail !== undefined && report.thumbnail !== null && !isPicture(report.thumbnail)) {
    return 'thumbnail is not a PNG';
  }
  return report;
}

module.exports = function register(app, ctx) {
  let pings = [];
  let reports = [];
  let refused = [];
  let nextId = 1;
  ctx.control.onReset(() => {
    pings = [];
    reports = [];
    refused = [];
    nextId = 1;
  });

  const knownProject = (req, res) => {
    if (req.params.project === PROJECT) return true;
    res.status(404).json({ errors: ['unknown project'] });
    return false;
  };

  app.post('/user-reports/api/projects/:project/ping', (req, res) => {
    if (!knownProject(req, res)) return;
    pings.push({ project: req.params.project });
    res.status(201).json({ id: `ping-${nextId++}` });
  });

  app.post('/user-reports/api/projects/:project/reports', (req, res) => {
    if (!knownProject(req, res)) return;
    const result = check(req, ctx);
    if (typeof result === 'string') {
      refused.push({ reason: result });
      ctx.log(`user report refused: ${result}`);
      return res.status(400).json({ errors: [result] });
    }
    const id = `report-${nextId++}`;
    reports.push({ id, ...result });
    res.status(201).json({ id });
  });

  ctx.controlRouter.get('/user-reports', (req, res) => res.json({ pings, reports, refused }));
};
