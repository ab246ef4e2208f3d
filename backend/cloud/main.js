// Cloud code: the server's time, gift codes (master key only) and the analytics rows' guard.
'use strict';

const db = require('./db');

const MAX_GIFTS = 10;
const EVENT_KINDS = new Set(['progression', 'resource', 'design', 'ad']);

Parse.Cloud.define('getUTC', () => ({ messageValue: Date.now() }));

Parse.Cloud.define('redeemGift', async request => {
  const code = String(request.params.code || '');
  if (!code.startsWith('*') || code.length > 20) return { accepted: false, gifts: [] };
  const gifts = await db.spendGift(code);
  return { accepted: gifts !== null, gifts: (gifts || []).slice(0, MAX_GIFTS) };
}, { requireMaster: true });

// Seeding: gift codes are written here, never by a player.
Parse.Cloud.define('putGift', async request => {
  const { code, uses, gifts } = request.params;
  if (typeof code !== 'string' || !Number.isInteger(uses) || !Array.isArray(gifts)) {
    throw new Parse.Error(Parse.Error.INVALID_JSON, 'putGift needs code, uses and gifts');
  }
  await db.putGift(code, uses, gifts);
  return { code, uses };
}, { requireMaster: true });

Parse.Cloud.beforeSave('AnalyticsEvent', request => {
  if (request.original) throw new Parse.Error(Parse.Error.OPERATION_FORBIDDEN, 'events are final');
  const event = request.object;
  if (!request.master) {
    if (!request.user) throw new Parse.Error(Parse.Error.INVALID_SESSION_TOKEN, 'log in first');
    event.set('player', request.user.id);
  }
  if (!EVENT_KINDS.has(event.get('kind'))) {
    throw new Parse.Error(Parse.Error.VALIDATION_ERROR, 'unknown event kind');
  }
  const eventId = event.get('eventId');
  if (typeof eventId !== 'string' || eventId.length === 0 || eventId.length > 80) {
    throw new Parse.Error(Parse.Error.VALIDATION_ERROR, 'eventId is required');
  }
  if (JSON.stringify(event.get('payload') || {}).length > 2048) {
    throw new Parse.Error(Parse.Error.VALIDATION_ERROR, 'payload too large');
  }
});
