'use strict';
// The identity server: an OAuth 2.0 token endpoint (password grant, where the user name is the device
// identifier and no password is sent, and the refresh-token grant) and a user-info endpoint that answers the
// signed-in account's claims as one flat map of texts. Tokens are made, stored and checked by
// @node-oauth/oauth2-server; this file only holds the accounts and the model the library asks.

const crypto = require('node:crypto');
const OAuth2Server = require('@node-oauth/oauth2-server');
const PasswordGrantType = require('@node-oauth/oauth2-server/lib/grant-types/password-grant-type');

const EMAIL_CLAIM = 'http://schemas.xmlsoap.org/ws/2005/05/identity/claims/emailaddress';

// The device identifier is the whole credential: the grant takes the user name alone. Form member names are
// read without regard to case ("Username" and "username"), as identity servers do.
class DeviceGrantType extends PasswordGrantType {
  async getUser(request, client) {
    const username = request.body.username;
    if (!username) throw new OAuth2Server.InvalidRequestError('Missing parameter: `username`');
    const user = await this.model.getUser(username, request.body.password || '', client);
    // The text the client looks for when an account does not exist.
    if (!user) throw new OAuth2Server.InvalidGrantError('invalid_username_or_password');
    return user;
  }
}

function defaultClaims(deviceId, n) {
  return {
    'zelk.claim.profile.user.id': crypto.randomUUID(),
    'zelk.claim.profile.user.displayName': `Player${n}`,
    'zelk.claim.profile.user.playerId': crypto.randomUUID(),
    'zelk.claim.profile.user.goldenGameLife': '0',
    'zelk.claim.profile.photo': 'avatar1',
    [EMAIL_CLAIM]: `player${n}@example.invalid`,
    'zelk.claim.profile.user.areMarketingMessagesAllowed': 'false',
    'zelk.claim.profile.user.handColor': 'Yellow',
    'zelk.claim.profile.user.friendCodeExpiresOn': 'N/A',
    'zelk.claim.profile.user.usedReferral': 'false',
  };
}

class Identity {
  constructor(options) {
    this.options = options;
    this.autoRegister = options.autoRegister;
    // Off by default: raw grants of the HTTP client's own tests carry none of the app's headers.
    this.checkTokenHeaders = false;
    this.users = new Map(); // deviceId -> { deviceId, claims }
    this.accessTokens = new Map();
    this.refreshTokens = new Map();
    this.counter = 0;
    const self = this;
    this.model = {
      async getClient(clientId, clientSecret) {
        if (clientId !== self.options.clientId) return null;
        if (clientSecret !== undefined && clientSecret !== self.options.clientSecret) return null;
        return {
          id: clientId,
          grants: ['password', 'refresh_token'],
          accessTokenLifetime: self.options.tokenLifetime,
          refreshTokenLifetime: self.options.refreshLifetime,
        };
      },
      async getUser(username) {
        let user = self.users.get(username);
        if (!user && self.autoRegister) user = self.register(username);
        return user || null;
      },
      async validateScope(user, client, scope) {
        const allowed = self.options.scope.split(/\s+/).filter(Boolean);
        if (!scope || scope.length === 0) return allowed;
        return scope.every((s) => allowed.includes(s)) ? scope : false;
      },
      async saveToken(token, client, user) {
        const saved = { ...token, client, user };
        self.accessTokens.set(token.accessToken, saved);
        if (token.refreshToken) self.refreshTokens.set(token.refreshToken, saved);
        return saved;
      },
      async getAccessToken(accessToken) {
        return self.accessTokens.get(accessToken) || null;
      },
      async getRefreshToken(refreshToken) {
        return self.refreshTokens.get(refreshToken) || null;
      },
      async revokeToken(token) {
        return self.refreshTokens.delete(token.refreshToken);
      },
      async verifyScope() {
        return true;
      },
    };
    this.server = new OAuth2Server({
      model: this.model,
      extendedGrantTypes: { password: DeviceGrantType },
      requireClientAuthentication: { password: true, refresh_token: true },
    });
  }

  register(deviceId, claims = {}) {
    const user = { deviceId, claims: { ...defaultClaims(deviceId, ++this.counter), ...claims } };
    this.users.set(deviceId, user);
    return user;
  }

  // Every issued access token stops being valid (the next user-info read answers 401).
  expireAccessTokens() {
    for (const t of this.accessTokens.values()) t.accessTokenExpiresAt = new Date(0);
  }

  reset() {
    this.users.clear();
    this.accessTokens.clear();
    this.refreshTokens.clear();
    this.autoRegister = this.options.autoRegister;
    this.checkTokenHeaders = false;
  }

  // What a token request lacks of the headers the app's token requests carry, or null: the correlation pair
  // always, and the tenant: the public one for the password grant, the current one (still empty before the
  // app has chosen a tenant) for the refresh grant.
  missingTokenHeaders(req) {
    if (!this.checkTokenHeaders) return null;
    const id = /^[0-9a-f]{32}$/;
    if (!id.test(req.get('x-correlation-id') || '') || !id.test(req.get('x-parent-id') || '')) {
      return 'Missing or malformed x-correlation-id / x-parent-id';
    }
    const tenant = req.get('x-tenant-id');
    if (tenant === undefined || (toOAuthRequest(req).body.grant_type === 'password' && !tenant)) return 'Missing x-tenant-id';
    return null;
  }

  // The account behind a request's bearer token, or null.
  async authenticate(req, res) {
    try {
      const token = await this.server.authenticate(toOAuthRequest(req), new OAuth2Server.Response(res));
      return token.user;
    } catch {
      return null;
    }
  }

  install(app) {
    app.post('/connect/token', async (req, res) => {
      const missing = this.missingTokenHeaders(req);
      if (missing) return res.status(400).json({ error: 'invalid_request', error_description: missing });
      const response = new OAuth2Server.Response(res);
      try {
        await this.server.token(toOAuthRequest(req), response);
      } catch {
        // The library has written the error status and body into response.
      }
      res.status(response.status || 500).set(response.headers).json(response.body);
    });
    app.get('/connect/userinfo', async (req, res) => {
      const user = await this.authenticate(req, res);
      if (!user) return res.status(401).set('WWW-Authenticate', 'Bearer error="invalid_token"').end();
      res.json(user.claims);
    });
  }

  installControl(router) {
    router.post('/identity', (req, res) => {
      if (typeof req.body.autoRegister === 'boolean') this.autoRegister = req.body.autoRegister;
      if (typeof req.body.checkTokenHeaders === 'boolean') this.checkTokenHeaders = req.body.checkTokenHeaders;
      if (req.body.expireAccessTokens) this.expireAccessTokens();
      res.json({ autoRegister: this.autoRegister, checkTokenHeaders: this.checkTokenHeaders, users: this.users.size });
    });
    router.post('/identity/users', (req, res) => {
      const { deviceId, claims } = req.body || {};
      if (!deviceId) return res.status(400).json({ error: 'deviceId is required' });
      const user = this.users.get(deviceId);
      if (user) Object.assign(user.claims, claims || {});
      const saved = user || this.register(deviceId, claims || {});
      res.json({ deviceId, claims: saved.claims });
    });
    router.get('/identity/users', (req, res) => {
      res.json({ users: [...this.users.values()].map((u) => ({ deviceId: u.deviceId, claims: u.claims })) });
    });
    // Tokens are test data; a test reads them to check what the client stored or sent.
    router.get('/identity/tokens', (req, res) => {
      res.json({
        tokens: [...this.accessTokens.values()].map((t) => ({
          accessToken: t.accessToken,
          refreshToken: t.refreshToken,
          deviceId: t.user.deviceId,
          expiresAt: t.accessTokenExpiresAt,
        })),
      });
    });
  }
}

// The library's request object from an Express request whose body is already read. Form member names
// reach the library in lower case.
function toOAuthRequest(req) {
  const body = {};
  const form = req.form || {};
  for (const [k, v] of Object.entries(form)) body[k.toLowerCase()] = v;
  return new OAuth2Server.Request({ method: req.method, query: req.query, headers: req.headers, body });
}

module.exports = { Identity, EMAIL_CLAIM };
