'use strict';
// /echo/...: answers with what the request carried, so that tests check what a client put on the wire.
// Any method; the reply is JSON: method, url, path, query, headers (pairs in order as received), body (text),
// bodyBase64, form (pairs in order) and multipart parts (name, filename, contentType, size, base64).
// /echo-status/<code>: an empty answer with that status (its standard reason phrase).

module.exports = function register(app) {
  const echo = (req, res) => {
    const headers = [];
    for (let i = 0; i + 1 < req.rawHeaders.length; i += 2) headers.push([req.rawHeaders[i], req.rawHeaders[i + 1]]);
    res.json({
      method: req.method,
      url: req.originalUrl,
      path: req.path,
      query: req.query,
      httpVersion: req.httpVersion,
      headers,
      body: req.rawBody.toString('utf8'),
      bodyBase64: req.rawBody.toString('base64'),
      form: req.formPairs,
      multipart: req.multipart && req.multipart.map((p) => ({
        name: p.name,
        filename: p.filename,
        contentType: p.contentType,
        size: p.data.length,
        base64: p.data.toString('base64'),
      })),
    });
  };
  app.all(/^\/echo(\/.*)?$/, echo);
  app.all('/echo-status/:code', (req, res) => res.status(Number(req.params.code) || 500).end());
};
