'use strict';
// The secrets the server knows of: every account's device identifier, every issued token, the client secret.
// Services that must never receive one check a body against this list.

function knownSecrets(ctx) {
  const list = [];
  for (const u of ctx.identity.users.values()) list.push(u.deviceId);
  for (const t of ctx.identity.accessTokens.values()) {
    list.push(t.accessToken);
    if (t.refreshToken) list.push(t.refreshToken);
  }
  if (ctx.options.clientSecret) list.push(ctx.options.clientSecret);
  return list.filter((s) => typeof s === 'string' && s.length >= 8);
}

module.exports = { knownSecrets };
