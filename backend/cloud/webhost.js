// The maker's web host routes: the time service and the gift form. Both are open to pages of
// other origins, as the web build of the game is one.
'use strict';

const express = require('express');

const router = express.Router();

router.use(['/_webservices', '/Products'], (request, response, next) => {
  response.set('Access-Control-Allow-Origin', '*');
  response.set('Access-Control-Allow-Methods', 'GET, POST, OPTIONS');
  response.set('Access-Control-Allow-Headers', 'Content-Type');
  if (request.method === 'OPTIONS') return response.sendStatus(204);
  next();
});

router.get('/_webservices/currenttime.php', (request, response) => {
  response.type('text/plain').send(String(Date.now()));
});

// One line "done", then per gift its category, its item, its reason lines and "---".
function giftReply(gifts) {
  const lines = ['done'];
  for (const gift of gifts) {
    lines.push(String(gift.category | 0), String(gift.item | 0));
    for (const line of String(gift.reason || '').split('\n')) {
      if (line.length > 0 && !line.startsWith('---')) lines.push(line);
    }
    lines.push('---');
  }
  return lines.join('\n') + '\n';
}

router.post('/_webservices/gift.php', express.urlencoded({ extended: false, limit: '1kb' }),
  async (request, response) => {
    const code = typeof request.body.email === 'string' ? request.body.email : '';
    try {
      const result = await Parse.Cloud.run('redeemGift', { code }, { useMasterKey: true });
      response.type('text/plain').send(result.accepted ? giftReply(result.gifts) : 'refused\n');
    } catch (error) {
      console.error('koocheh-backend: gift:', error.message || error);
      response.status(500).type('text/plain').send('error\n');
    }
  });

module.exports = router;
