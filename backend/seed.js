// Writes the title data, the remote configuration and the gift codes of seed.json (or of the
// file named as the first argument) into a running backend, with the master key.
'use strict';

const fs = require('fs');
const path = require('path');

const base = process.env.KOOCHEH_BACKEND_URL;
const appId = process.env.KOOCHEH_APP_ID || 'koocheh';
const masterKey = process.env.KOOCHEH_MASTER_KEY;
if (!base || !masterKey) {
  console.error('seed: KOOCHEH_BACKEND_URL and KOOCHEH_MASTER_KEY must be set');
  process.exit(2);
}
const seed = JSON.parse(fs.readFileSync(process.argv[2] || path.join(__dirname, 'seed.json')));

async function call(method, route, body) {
  const response = await fetch(`${base}/parse${route}`, {
    method,
    headers: {
      'X-Parse-Application-Id': appId,
      'X-Parse-Master-Key': masterKey,
      'Content-Type': 'application/json',
    },
    body: JSON.stringify(body),
  });
  if (!response.ok) throw new Error(`${method} ${route}: ${response.status} ${await response.text()}`);
  return response.json();
}

async function main() {
  await call('PUT', '/config', {
    params: { titleData: seed.titleData, remoteConfig: seed.remoteConfig },
  });
  for (const gift of seed.gifts) await call('POST', '/functions/putGift', gift);
  console.log(`seed: title data, remote configuration and ${seed.gifts.length} gift codes written`);
}

main().catch(error => {
  console.error('seed:', error.message);
  process.exit(1);
});
