#!/usr/bin/env bash
# Talks to a running server with curl as the game's client and the operator's tool do, and checks
# what it allows and what it refuses. Each request prints one line: what was asked, the HTTP
# status and the body. The first answer that differs from the expected one stops it.
#
#     scripts/with-server server/smoke.sh
#
# It needs what scripts/with-server provides (LOCKSTEP_TEST_SERVER, _APP_ID, _APP_KEY,
# LOCKSTEP_MASTER_KEY, LOCKSTEP_TEST_SERVER_CTL), and a server of its own: it stops and restarts it.
set -euo pipefail

for name in LOCKSTEP_TEST_SERVER LOCKSTEP_TEST_APP_ID LOCKSTEP_TEST_APP_KEY LOCKSTEP_MASTER_KEY \
    LOCKSTEP_TEST_SERVER_CTL; do
    [ -n "${!name:-}" ] || { echo "smoke: $name is not set; run it under scripts/with-server" >&2; exit 2; }
done
server=$LOCKSTEP_TEST_SERVER
ctl=$LOCKSTEP_TEST_SERVER_CTL

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Keys reach curl in files, not on its command line, where any user of the machine could read them.
(
    umask 077
    printf 'X-Parse-Application-Id: %s\nX-Parse-REST-API-Key: %s\n' \
        "$LOCKSTEP_TEST_APP_ID" "$LOCKSTEP_TEST_APP_KEY" >"$work/player"
    printf 'X-Parse-Application-Id: %s\nX-Parse-Master-Key: %s\n' \
        "$LOCKSTEP_TEST_APP_ID" "$LOCKSTEP_MASTER_KEY" >"$work/master"
    printf 'X-Parse-Application-Id: %s\nX-Parse-REST-API-Key: wrong\n' "$LOCKSTEP_TEST_APP_ID" >"$work/stranger"
)

# One value of the last answer's JSON: a key path such as objectId, ACL or results.0.levelName.
get() {
    node -e 'let v = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
        for (const k of process.argv[2].split(".")) v = v == null ? undefined : v[k];
        console.log(typeof v === "object" ? JSON.stringify(v) : String(v));' "$work/body" "$1"
}

# call WHAT STATUS AS METHOD PATH [JSON]: AS is player, master or stranger; a session token in
# $token goes along with player requests.
token=
call() {
    local what=$1 want=$2 as=$3 method=$4 path=$5 data=${6:-}
    local args=(-s -o "$work/body" -w '%{http_code}' -X "$method" -H "@$work/$as" -g)
    [ "$as" = player ] && [ -n "$token" ] && args+=(-H "X-Parse-Session-Token: $token")
    [ -n "$data" ] && args+=(-H 'Content-Type: application/json' --data-binary "$data")
    local status
    : >"$work/body"
    status=$(curl "${args[@]}" "$server$path") || status="curl-$?"
    printf '%-58s %s %s\n' "$what" "$status" "$(head -c 300 "$work/body" 2>/dev/null)"
    [ "$status" = "$want" ] || { echo "smoke: expected HTTP $want" >&2; exit 1; }
}

# expect KEY VALUE: a value of the last answer.
expect() {
    local got
    got=$(get "$1")
    [ "$got" = "$2" ] || { echo "smoke: expected $1 = $2, got $got" >&2; exit 1; }
}

pointer() { printf '{"__type":"Pointer","className":"%s","objectId":"%s"}' "$1" "$2"; }

echo "== users"
call 'sign up alice' 201 player POST /users '{"username":"alice","password":"pw-alice"}'
alice=$(get objectId)
alice_token=$(get sessionToken)
call 'sign up bob' 201 player POST /users '{"username":"bob","password":"pw-bob"}'
bob=$(get objectId)
bob_token=$(get sessionToken)
call 'sign up alice again: username taken' 400 player POST /users '{"username":"alice","password":"x"}'
expect code 202
call 'log in alice (JSON body)' 200 player POST /login '{"username":"alice","password":"pw-alice"}'
expect objectId "$alice"
call 'log in alice, wrong password' 404 player POST /login '{"username":"alice","password":"nope"}'
expect code 101
call 'log in an unknown user' 404 player POST /login '{"username":"nobody","password":"nope"}'
expect code 101
token=$alice_token
call 'me, with alice token' 200 player GET /users/me
expect username alice
token=not-a-token
call 'me, with an invalid session token' 400 player GET /users/me
expect code 209
token=
call 'a wrong REST key' 403 stranger GET /classes/LevelData
token=$alice_token
call 'find users' 400 player GET /users
expect code 119
call 'count users' 400 player GET '/users?count=1&limit=0'
expect code 119
call 'read bob as alice' 404 player GET "/users/$bob"
expect code 101
call 'change bob as alice' 400 player PUT "/users/$bob" '{"editorLevelDatas":[]}'
expect code 206
call 'make own account public' 400 player PUT "/users/$alice" '{"ACL":{"*":{"read":true}}}'
expect code 119

echo "== levels"
level='"levelName":"one","row":7,"col":7,"map1":[[0]],"map2":[[0]],"runnable":true'
call 'create a level with checked true' 400 player POST /classes/LevelData "{$level,\"public\":true,\"checked\":true}"
expect code 119
call 'create an own level' 201 player POST /classes/LevelData "{$level,\"public\":false,\"checked\":false}"
own=$(get objectId)
call 'send a copy for approval' 201 player POST /classes/LevelData "{$level,\"public\":true,\"checked\":false}"
sent=$(get objectId)
call 'read the own level' 200 player GET "/classes/LevelData/$own"
expect ACL "{\"*\":{\"read\":true},\"$alice\":{\"read\":true,\"write\":true}}"
call 'create with a field of its own' 400 player POST /classes/LevelData "{$level,\"extra\":1}"
expect code 119
call 'create a class' 400 player POST /classes/Cheat '{"a":1}'
expect code 119
call 'unknown level id' 404 player GET /classes/LevelData/doesnotexist
expect code 101
call 'change the own level' 200 player PUT "/classes/LevelData/$own" '{"map1":[[1]],"runnable":false,"checked":false}'
call 'set checked on the own level' 400 player PUT "/classes/LevelData/$own" '{"checked":true}'
expect code 119
call 'open the own level to everyone' 400 player PUT "/classes/LevelData/$own" '{"ACL":{"*":{"read":true,"write":true}}}'
expect code 119
token=$bob_token
call "change alice's level as bob" 404 player PUT "/classes/LevelData/$own" '{"map1":[[2]]}'
expect code 101
call "read alice's level as bob" 200 player GET "/classes/LevelData/$own"
token=
call 'read a level signed out' 200 player GET "/classes/LevelData/$own"
call 'create a level signed out' 404 player POST /classes/LevelData "{$level,\"public\":false,\"checked\":false}"
expect code 101

echo "== progress"
token=$alice_token
call 'create progress' 201 player POST /classes/UserData '{"unlockLevelId":1,"guide":0}'
progress=$(get objectId)
call 'link progress and add a level' 200 player PUT "/users/$alice" \
    "{\"userData\":$(pointer UserData "$progress"),\"editorLevelDatas\":{\"__op\":\"Add\",\"objects\":[$(pointer LevelData "$own")]}}"
call 'user with include' 200 player GET "/users/$alice?include=userData,editorLevelDatas"
expect userData.unlockLevelId 1
expect editorLevelDatas.0.levelName one
call 'me with include (it is ignored)' 200 player GET '/users/me?include=userData'
expect userData.__type Pointer
call 'raise progress' 200 player PUT "/classes/UserData/$progress" '{"unlockLevelId":2}'
token=$bob_token
call "read alice's progress as bob" 404 player GET "/classes/UserData/$progress"
expect code 101
call "change alice's progress as bob" 404 player PUT "/classes/UserData/$progress" '{"unlockLevelId":99}'
expect code 101
call 'find progress' 400 player GET /classes/UserData
expect code 119

echo "== approval"
token=
call 'approve with the master key' 200 master PUT "/classes/LevelData/$sent" '{"checked":true}'
call 'import a level with the master key' 201 master POST /classes/LevelData "{$level,\"public\":true,\"checked\":true}"
imported=$(get objectId)
call 'the imported level is read-only' 200 player GET "/classes/LevelData/$imported"
expect ACL '{"*":{"read":true}}'
call 'catalogue query' 200 player GET '/classes/LevelData?where={"public":true,"checked":true}&order=createdAt&limit=100'
expect results.0.objectId "$sent"
expect results.1.objectId "$imported"
token=$alice_token
call 'change the approved level as its maker' 400 player PUT "/classes/LevelData/$sent" '{"map1":[[3]]}'
expect code 119
call 'schemas without the master key' 403 player GET /schemas

echo "== server taken away and back"
"$ctl" stop
call 'while stopped' curl-7 player GET /health
"$ctl" start
call 'log in after the restart' 200 player POST /login '{"username":"alice","password":"pw-alice"}'

echo "== rate limit"
"$ctl" start-limited
for i in $(seq 10); do
    call "log-in attempt $i" 404 player POST /login '{"username":"alice","password":"nope"}'
done
call 'log-in attempt 11' 429 player POST /login '{"username":"alice","password":"pw-alice"}'
expect code 100
for i in $(seq 10); do
    call "sign-up $i" 201 player POST /users "{\"username\":\"many$i\",\"password\":\"pw\"}"
done
call 'sign-up 11' 429 player POST /users '{"username":"many11","password":"pw"}'
expect code 100
"$ctl" start
call 'log in once the limit is lifted' 200 player POST /login '{"username":"alice","password":"pw-alice"}'

echo "smoke: every answer was the expected one"
