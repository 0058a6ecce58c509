'use strict';
// Reads every request's body once, keeps the bytes (req.rawBody) and offers what routes need: req.body for
// JSON (an object, or {} when the body is not JSON), req.form for a URL-encoded form (first value of each
// name, names as sent) with req.formPairs in order, and req.multipart for multipart/form-data.

const MAX_BODY = 32 * 1024 * 1024;

function bodyReader() {
  return (req, res, next) => {
    const chunks = [];
    let size = 0;
    let failed = false;
    req.on('data', (c) => {
      size += c.length;
      if (size > MAX_BODY) {
        failed = true;
        res.status(413).end();
        req.destroy();
        return;
      }
      chunks.push(c);
    });
    req.on('end', () => {
      if (failed) return;
      req.rawBody = Buffer.concat(chunks);
      decode(req);
      next();
    });
    req.on('error', () => {});
  };
}

function decode(req) {
  const type = String(req.headers['content-type'] || '').toLowerCase();
  req.body = {};
  req.form = null;
  req.formPairs = null;
  req.multipart = null;
  if (type.startsWith('application/x-www-form-urlencoded')) {
    req.formPairs = [...new URLSearchParams(req.rawBody.toString('utf8'))];
    req.form = {};
    for (const [k, v] of req.formPairs) if (!(k in req.form)) req.form[k] = v;
  } else if (type.startsWith('multipart/form-data')) {
    const m = /boundary=(?:"([^"]+)"|([^;]+))/i.exec(req.headers['content-type']);
    req.multipart = m ? parseMultipart(req.rawBody, m[1] || m[2]) : [];
  } else if (req.rawBody.length > 0) {
    try {
      req.body = JSON.parse(req.rawBody.toString('utf8'));
    } catch {
      req.body = {};
    }
  }
}

// Parts of a multipart/form-data body: [{ name, filename, contentType, headers, data (Buffer) }].
function parseMultipart(buffer, boundary) {
  const parts = [];
  const delimiter = Buffer.from(`--${boundary}`);
  let pos = buffer.indexOf(delimiter);
  while (pos !== -1) {
    pos += delimiter.length;
    if (buffer.subarray(pos, pos + 2).toString() === '--') break; // closing delimiter
    if (buffer.subarray(pos, pos + 2).toString() === '\r\n') pos += 2;
    const headerEnd = buffer.indexOf('\r\n\r\n', pos);
    if (headerEnd === -1) break;
    const headerText = buffer.subarray(pos, headerEnd).toString('utf8');
    const next = buffer.indexOf(Buffer.concat([Buffer.from('\r\n'), delimiter]), headerEnd + 4);
    if (next === -1) break;
    const data = buffer.subarray(headerEnd + 4, next);
    const headers = {};
    for (const line of headerText.split('\r\n')) {
      const i = line.indexOf(':');
      if (i > 0) headers[line.slice(0, i).trim().toLowerCase()] = line.slice(i + 1).trim();
    }
    const disposition = headers['content-disposition'] || '';
    const name = /\bname="([^"]*)"/i.exec(disposition);
    const filename = /\bfilename="([^"]*)"/i.exec(disposition);
    parts.push({
      name: name ? name[1] : '',
      filename: filename ? filename[1] : null,
      contentType: headers['content-type'] || null,
      headers,
      data,
    });
    pos = next + 2;
  }
  return parts;
}

module.exports = { bodyReader, parseMultipart };
