// The game's backend and web host in one stateless process: the game API (device login, title
// data and remote configuration, cloud functions, the write-only analytics class) under /parse,
// and the web host's routes beside it (server time, the gift form, the promotion list and its
// posters). Every setting comes from the environment; several processes may run behind a load
// balancer on one PostgreSQL.
'use strict';

// The server's own log files go where KOOCHEH_LOGS_FOLDER says (backend/run gives its run folder)
// and nowhere else: parse-server would otherwise make ./logs in the working directory, which is
// read when parse-server loads, so it is set before.
const logsFolder = process.env.KOOCHEH_LOGS_FOLDER || null;
process.env.PARSE_SERVER_LOGS_FOLDER = logsFolder || 'null';

const path = require('path');
const express = require('express');
const { ParseServer } = require('parse-server');
const db = require('./cloud/db');

const env = name => {
  const value = process.env[name];
  if (!value) {
    console.error(`koocheh-backend: ${name} is not set`);
    process.exit(2);
  }
  return value;
};

const port = Number(process.env.PORT || 1337);
const host = process.env.KOOCHEH_LISTEN || '127.0.0.1';
const appId = process.env.KOOCHEH_APP_ID || 'koocheh';
const publicUrl = process.env.KOOCHEH_PUBLIC_URL || `http://127.0.0.1:${port}`;

// Who may read what: players create their own rows and read nothing of anyone else's.
const nothing = {};
const schema = {
  definitions: [
    {
      className: '_User',
      classLevelPermissions: {
        find: nothing, count: nothing, get: { requiresAuthentication: true },
        create: { '*': true }, update: { requiresAuthentication: true },
        delete: nothing, addField: nothing, protectedFields: { '*': ['authData'] },
      },
    },
    {
      className: 'AnalyticsEvent',
      fields: {
        eventId: { type: 'String', required: true },
        kind: { type: 'String', required: true },
        payload: { type: 'Object' },
        player: { type: 'String' },
        clientTime: { type: 'Number' },
      },
      classLevelPermissions: {
        find: nothing, count: nothing, get: nothing,
        create: { requiresAuthentication: true }, update: nothing, delete: nothing,
        addField: nothing, protectedFields: {},
      },
    },
  ],
  lockSchemas: false,
  strict: false,
};

async function main() {
  const api = new ParseServer({
    appId,
    masterKey: env('KOOCHEH_MASTER_KEY'),
    databaseURI: env('KOOCHEH_DATABASE_URI'),
    serverURL: `http://127.0.0.1:${port}/parse`,
    publicServerURL: `${publicUrl}/parse`,
    cloud: path.join(__dirname, 'cloud', 'main.js'),
    allowClientClassCreation: false,
    enableAnonymousUsers: true,
    masterKeyIps: ['127.0.0.1', '::1'],
    maxUploadSize: '64kb',
    schema,
    logsFolder,
    logLevel: process.env.KOOCHEH_LOG_LEVEL || 'warn',
    silent: !process.env.KOOCHEH_LOG_LEVEL,
  });
  await api.start();
  await db.prepare(env('KOOCHEH_DATABASE_URI'));

  const app = express();
  app.disable('x-powered-by');
  app.use('/parse', api.app);
  app.use(require('./cloud/webhost'));
  app.use('/Products', express.static(path.join(__dirname, 'public', 'Products'), {
    fallthrough: false, index: false, dotfiles: 'deny',
  }));

  const server = app.listen(port, host, () => {
    console.log(`koocheh-backend: listening on http://${host}:${port}`);
  });
  const stop = () => server.close(() => process.exit(0));
  process.on('SIGTERM', stop);
  process.on('SIGINT', stop);
}

main().catch(error => {
  console.error('koocheh-backend: cannot start:', error.message || error);
  process.exit(1);
});
