// The backend's own tables beside parse-server's: gift codes, spent with one atomic update.
'use strict';

const { Pool } = require('pg');

let pool = null;

async function prepare(uri) {
  pool = new Pool({ connectionString: uri, max: 10 });
  await pool.query(`CREATE TABLE IF NOT EXISTS gift_codes (
      code text PRIMARY KEY,
      uses_left integer NOT NULL CHECK (uses_left >= 0),
      gifts jsonb NOT NULL)`);
  // A resent event (the game was killed before it saw the answer) is refused, not counted twice.
  await pool.query(
    'CREATE UNIQUE INDEX IF NOT EXISTS analytics_event_once ON "AnalyticsEvent" ("eventId")');
}

// The gifts of `code`, spending one of its uses, or null when it has none left or is unknown.
async function spendGift(code) {
  const result = await pool.query(
    'UPDATE gift_codes SET uses_left = uses_left - 1 WHERE code = $1 AND uses_left > 0 RETURNING gifts',
    [code]);
  return result.rowCount === 1 ? result.rows[0].gifts : null;
}

async function putGift(code, uses, gifts) {
  await pool.query(
    `INSERT INTO gift_codes (code, uses_left, gifts) VALUES ($1, $2, $3)
     ON CONFLICT (code) DO UPDATE SET uses_left = EXCLUDED.uses_left, gifts = EXCLUDED.gifts`,
    [code, uses, JSON.stringify(gifts)]);
}

module.exports = { prepare, spendGift, putGift };
