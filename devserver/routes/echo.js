'use strict';
// /echo/...: answers with what the request carried, so that tests check what a client put on the wire.
// Any method; the reply is JSON: method, url, path, query, headers (pairs in order as received), body (text),
// bodyBase64, form (pairs in order) and multipart parts (name, filename, contentType, size, base64).
// /echo-status/<code>: an empty answer with that status (its standard reason phrase).
// /echo-secrets: a configuration-like answer that hands the credentials of its form back the way a careless
// server would: "Username" (the device identifier) as a member and inside a sentence; "idToken",
// "clientSecret" and "connectionToken" as members; "newPassword" after an escaped quote; the connection token
// as the "id" of a hub address; the "cookie" field in a Set-Cookie header and the "apiKey" field in an
// x-api-key header.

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
  app.all('/echo-secrets', (req, res) => {
    const form = Object.fromEntries(req.formPairs || []);
    if (form.cookie) res.set('Set-Cookie', `session=${form.cookie}; Path=/; HttpOnly`);
    if (form.apiKey) res.set('x-api-key', form.apiKey);
    res.json({
      deviceId: form.Username,
      welcome: `Signed in as ${form.Username}.`,
      idToken: form.idToken,
      clientSecret: form.clientSecret,
      connectionToken: form.connectionToken,
      hub: `wss://127.0.0.1/hubs/game?id=${form.connectionToken}&negotiateVersion=1`,
      newPassword: `quote"${form.newPassword}`,
    });
  });
  app.all('/echo-status/:code', (req, res) => res.status(Number(req.params.code) || 500).end());
};
