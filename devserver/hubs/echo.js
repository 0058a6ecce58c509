'use strict';
// A test hub at /test/echo (the transport's own tests use it): "Echo" answers its argument, "Fail" answers
// its argument as an error, "Push" makes the server invoke target(args...) on the caller, "Add" adds numbers.

module.exports = function register(hubs, ctx) {
  hubs.define({
    service: 'test',
    hub: 'echo',
    methods: {
      Echo(conn, value) { return value; },
      Fail(conn, text) { throw new ctx.HubError(String(text)); },
      Push(conn, target, ...args) { conn.send(target, ...args); },
      Add(conn, a, b) { return Number(a) + Number(b); },
    },
  });
};
