# Digest salts, compiled into the game and the server; never shipped as an asset. Stored
# profiles and every score already uploaded depend on these exact texts: never change them.
set(TW_NAME_SALT "Tw#nameSalt-2026!q7")
set(TW_GOLD_SALT "Tw#goldSalt:dungeon-gold-ledger/7f3a91c2-5e8b-4d60-b2a4")
set(TW_SCORE_SALT "Tw#scoreSalt:sent-and-best/2c9d4e7a-18f3-4b5c-a6e0-9d1f")
set(TW_POST_SALT "Tw#postSalt:leaderboard-upload/a83f5c1e-77b2d9")
