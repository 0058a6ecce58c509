'use strict';
// The official JavaScript hub client receiving the benchmark stream, for comparison with ours:
//   node hub-receive-js.js <hubUrl> <controlUrl> <count> <perFrame> <rounds>
// Connects over WebSockets, asks the server <rounds> times to push <count> small invocations of "Bench",
// counts them and prints one JSON line {"received", "seconds", "rate", "rssBytes"} of the best round.

const path = require('node:path');
const http = require('node:http');
const signalR = require(path.join(__dirname, '..', 'devserver', 'node_modules', '@microsoft', 'signalr'));

function post(url, body) {
  return new Promise((resolve, reject) => {
    const text = JSON.stringify(body);
    const req = http.request(url, { method: 'POST', headers: { 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(text) } },
      (res) => { res.resume(); res.on('end', resolve); });
    req.on('error', reject);
    req.end(text);
  });
}

async function main() {
  const [hubUrl, controlUrl, countText, perFrameText, roundsText] = process.argv.slice(2);
  const count = Number(countText);
  const rounds = Number(roundsText || 1);
  const connection = new signalR.HubConnectionBuilder()
    .withUrl(hubUrl, { transport: signalR.HttpTransportType.WebSockets })
    .configureLogging(signalR.LogLevel.None).build();
  let received = 0;
  let done = () => {};
  connection.on('Bench', () => { if (++received === count) done(); });
  await connection.start();
  let best = { received: 0, seconds: Infinity, rate: 0 };
  for (let round = 0; round < rounds; round++) {
    received = 0;
    const finished = new Promise((resolve) => { done = resolve; });
    const start = process.hrtime.bigint();
    await post(`${controlUrl}/_control/hub/push`, {
      hub: 'test/echo', target: 'Bench', arguments: [7, 'small'], repeat: count, perFrame: Number(perFrameText),
    });
    await finished;
    const seconds = Number(process.hrtime.bigint() - start) / 1e9;
    if (count / seconds > best.rate) best = { received, seconds, rate: count / seconds };
  }
  const rssBytes = process.memoryUsage().rss;
  await connection.stop();
  console.log(JSON.stringify({ ...best, rssBytes }));
}

main().catch((e) => { console.error(e.stack || String(e)); process.exit(1); });
