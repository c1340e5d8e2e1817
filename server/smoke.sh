#!/usr/bin/env bash
# Talks to a running server with curl as the game's client and the operator's tool do, and checks
# what it allows and what it refuses. Each request prints one line: what was asked, the HTTP
# status and the body. The first answer that differs from the expected one stops it.
#
#     scripts/with-server server/smoke.sh
#     WITH_SERVER_APIS=3 scripts/with-server server/smoke.sh    # the cluster form
#
# It needs what scripts/with-server provides (LOCKSTEP_TEST_SERVER, _APP_ID, _APP_KEY,
# LOCKSTEP_MASTER_KEY, LOCKSTEP_TEST_SERVER_CTL; LOCKSTEP_SERVER_CA and LOCKSTEP_TEST_API_COUNT
# in the cluster form), and a server of its own: it stops and restarts it.
set -euo pipefail

for name in LOCKSTEP_TEST_SERVER LOCKSTEP_TEST_APP_ID LOCKSTEP_TEST_APP_KEY LOCKSTEP_MASTER_KEY \
    LOCKSTEP_TEST_SERVER_CTL; do
    [ -n "${!name:-}" ] || { echo "smoke: $name is not set; run it under scripts/with-server" >&2; exit 2; }
done
server=$LOCKSTEP_TEST_SERVER
ctl=$LOCKSTEP_TEST_SERVER_CTL

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Keys and session tokens reach curl in files, not on its command line, where any user of the
# machine could read them.
umask 077
printf 'X-Parse-Application-Id: %s\nX-Parse-REST-API-Key: %s\n' \
    "$LOCKSTEP_TEST_APP_ID" "$LOCKSTEP_TEST_APP_KEY" >"$work/player"
printf 'X-Parse-Application-Id: %s\nX-Parse-Master-Key: %s\n' \
    "$LOCKSTEP_TEST_APP_ID" "$LOCKSTEP_MASTER_KEY" >"$work/master"
printf 'X-Parse-Application-Id: %s\nX-Parse-REST-API-Key: wrong\n' "$LOCKSTEP_TEST_APP_ID" >"$work/stranger"

# One value of the last answer's JSON: a key path such as objectId, ACL or results.0.levelName.
get() {
    node -e 'let v = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8"));
        for (const k of process.argv[2].split(".")) v = v == null ? undefined : v[k];
        console.log(typeof v === "object" ? JSON.stringify(v) : String(v));' "$work/body" "$1"
}

# call WHAT STATUS AS METHOD PATH [JSON|@FILE]: AS is player, master or stranger; a session
# token in $token goes along with player requests. The answer is printed with any session token
# in it hidden: the output may be pasted into a report.
token=
call() {
    local what=$1 want=$2 as=$3 method=$4 path=$5 data=${6:-}
    local args=(-s -o "$work/body" -w '%{http_code}' -X "$method" -H "@$work/$as" -g)
    # The cluster form's own certificate authority (see scripts/with-server).
    [ -z "${LOCKSTEP_SERVER_CA:-}" ] || args+=(--cacert "$LOCKSTEP_SERVER_CA")
    if [ "$as" = player ] && [ -n "$token" ]; then
        printf 'X-Parse-Session-Token: %s\n' "$token" >"$work/session"
        args+=(-H "@$work/session")
    fi
    [ -n "$data" ] && args+=(-H 'Content-Type: application/json' --data-binary "$data")
    local status
    : >"$work/body"
    status=$(curl "${args[@]}" "$server$path") || status="curl-$?"
    printf '%-58s %s %s\n' "$what" "$status" \
        "$(sed -E 's/"(sessionToken)":"[^"]*"/"\1":"[hidden]"/g' "$work/body" | head -c 300)"
    [ "$status" = "$want" ] || { echo "smoke: expected HTTP $want" >&2; exit 1; }
}

# expect KEY VALUE: a value of the last answer.
expect() {
    local got
    got=$(get "$1")
    [ "$got" = "$2" ] || { echo "smoke: expected $1 = $2, got $got" >&2; exit 1; }
}

pointer() { printf '{"__type":"Pointer","className":"%s","objectId":"%s"}' "$1" "$2"; }

# Names of this run alone: the server may hold those of earlier runs.
run=$(od -An -tx1 -N4 /dev/urandom | tr -d ' \n')
alice=alice-$run
bob=bob-$run

echo "== users"
call 'sign up alice' 201 player POST /users "{\"username\":\"$alice\",\"password\":\"pw-alice\"}"
alice_id=$(get objectId)
alice_token=$(get sessionToken)
call 'sign up bob' 201 player POST /users "{\"username\":\"$bob\",\"password\":\"pw-bob\"}"
bob_id=$(get objectId)
bob_token=$(get sessionToken)
call 'sign up alice again: username taken' 400 player POST /users "{\"username\":\"$alice\",\"password\":\"x\"}"
expect code 202
call 'sign up with a name of 200 characters' 400 player POST /users \
    "{\"username\":\"$(printf 'n%.0s' $(seq 200))\",\"password\":\"x\"}"
expect code 111
call 'log in alice (JSON body)' 200 player POST /login "{\"username\":\"$alice\",\"password\":\"pw-alice\"}"
expect objectId "$alice_id"
call 'log in alice, wrong password' 404 player POST /login "{\"username\":\"$alice\",\"password\":\"nope\"}"
expect code 101
call 'log in an unknown user' 404 player POST /login "{\"username\":\"nobody-$run\",\"password\":\"nope\"}"
expect code 101
token=$alice_token
call 'me, with alice token' 200 player GET /users/me
expect username "$alice"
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
call 'read bob as alice' 404 player GET "/users/$bob_id"
expect code 101
call 'change bob as alice' 400 player PUT "/users/$bob_id" '{"editorLevelDatas":[]}'
expect code 206
call 'make own account public' 400 player PUT "/users/$alice_id" '{"ACL":{"*":{"read":true}}}'
expect code 119

echo "== queries"
call 'a negative limit' 400 player GET '/classes/LevelData?limit=-1'
expect code 102
call 'a where that is not JSON' 400 player GET '/classes/LevelData?where=row'
expect code 102
head -c 200000 /dev/zero | tr '\0' ' ' >"$work/padding"
printf '{"levelName":"big","padding":"%s"}' "$(cat "$work/padding")" >"$work/big"
call 'a body of 200 kB' 413 player POST /classes/LevelData "@$work/big"

echo "== levels"
cells() { printf '[{"RowIndex":0,"ColIndex":0,"BlockId":%s},{"RowIndex":0,"ColIndex":1,"BlockId":%s}]' "$1" "$2"; }
name=smoke-$run
level="\"levelName\":\"$name\",\"row\":1,\"col\":2,\"map1\":$(cells 3 4),\"map2\":$(cells 3 4),\"runnable\":true"
call 'create a level with checked true' 400 player POST /classes/LevelData "{$level,\"public\":true,\"checked\":true}"
expect code 119
call 'create an 8 x 8 level' 400 player POST /classes/LevelData \
    "{\"levelName\":\"$name\",\"row\":8,\"col\":8,\"map1\":[],\"map2\":[],\"runnable\":true,\"public\":false,\"checked\":false}"
expect code 111
call 'create an own level' 201 player POST /classes/LevelData "{$level,\"public\":false,\"checked\":false}"
own=$(get objectId)
call 'send a copy for approval' 201 player POST /classes/LevelData "{$level,\"public\":true,\"checked\":false}"
sent=$(get objectId)
call 'read the own level' 200 player GET "/classes/LevelData/$own"
expect ACL "{\"$alice_id\":{\"read\":true,\"write\":true}}"
call 'create with a field of its own' 400 player POST /classes/LevelData "{$level,\"public\":false,\"checked\":false,\"extra\":1}"
expect code 119
call 'create a class' 400 player POST /classes/Cheat '{"a":1}'
expect code 119
call 'unknown level id' 404 player GET /classes/LevelData/doesnotexist
expect code 101
call 'change the own level' 200 player PUT "/classes/LevelData/$own" "{\"map1\":$(cells 4 3),\"runnable\":false,\"checked\":false}"
call 'change it to a grid of another size' 400 player PUT "/classes/LevelData/$own" '{"map1":[]}'
expect code 111
call 'set checked on the own level' 400 player PUT "/classes/LevelData/$own" '{"checked":true}'
expect code 119
call 'open the own level to everyone' 400 player PUT "/classes/LevelData/$own" '{"ACL":{"*":{"read":true,"write":true}}}'
expect code 119
token=$bob_token
call "change alice's level as bob" 404 player PUT "/classes/LevelData/$own" "{\"map1\":$(cells 0 0)}"
expect code 101
call "read alice's level as bob" 404 player GET "/classes/LevelData/$own"
call "read alice's sent copy as bob" 404 player GET "/classes/LevelData/$sent"
token=
call 'read a level signed out' 404 player GET "/classes/LevelData/$own"
call 'find every level signed out' 200 player GET "/classes/LevelData?where={\"levelName\":\"$name\"}&limit=100000"
expect results.length 0
call 'create a level signed out' 404 player POST /classes/LevelData "{$level,\"public\":false,\"checked\":false}"
expect code 101

echo "== progress"
token=$alice_token
call 'create progress' 201 player POST /classes/UserData '{"unlockLevelId":1,"guide":0}'
progress=$(get objectId)
call 'link progress and add a level' 200 player PUT "/users/$alice_id" \
    "{\"userData\":$(pointer UserData "$progress"),\"editorLevelDatas\":{\"__op\":\"Add\",\"objects\":[$(pointer LevelData "$own")]}}"
call 'user with include' 200 player GET "/users/$alice_id?include=userData,editorLevelDatas"
expect userData.unlockLevelId 1
expect editorLevelDatas.0.levelName "$name"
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
call 'the approved copy, signed out' 200 player GET "/classes/LevelData/$sent"
call 'catalogue query' 200 player GET "/classes/LevelData?where={\"public\":true,\"checked\":true,\"levelName\":\"$name\"}&order=createdAt&limit=100"
expect results.length 2
expect results.0.objectId "$sent"
expect results.1.objectId "$imported"
token=$alice_token
call 'change the approved level as its maker' 400 player PUT "/classes/LevelData/$sent" "{\"map1\":$(cells 4 3)}"
expect code 119
call 'schemas without the master key' 403 player GET /schemas
token=
for id in "$sent" "$imported"; do
    call 'take the level out again' 200 master PUT "/classes/LevelData/$id" '{"public":false}'
done
call 'a level taken out, signed out' 404 player GET "/classes/LevelData/$sent"

echo "== server taken away and back"
"$ctl" stop
# Alone, nothing listens; behind the cluster's proxy, the proxy answers that nothing does.
stopped=curl-7
[ "${LOCKSTEP_TEST_API_COUNT:-1}" -eq 1 ] || stopped=502
call 'while stopped' "$stopped" player GET /health
"$ctl" start
call 'log in after the restart' 200 player POST /login "{\"username\":\"$alice\",\"password\":\"pw-alice\"}"

echo "== rate limit: one allowance for sign-up and every password check"
"$ctl" start-limited
for i in $(seq 10); do
    call "log-in attempt $i" 404 player POST /login "{\"username\":\"$alice\",\"password\":\"nope\"}"
done
call 'log-in attempt 11' 429 player POST /login "{\"username\":\"$alice\",\"password\":\"pw-alice\"}"
expect code 100
call 'a password check' 429 player POST /verifyPassword "{\"username\":\"$alice\",\"password\":\"pw-alice\"}"
call 'sign-up through /users' 429 player POST /users "{\"username\":\"carol-$run\",\"password\":\"pw\"}"
call 'sign-up through /classes/_User' 429 player POST /classes/_User "{\"username\":\"carol-$run\",\"password\":\"pw\"}"
"$ctl" start
call 'log in once the limit is lifted' 200 player POST /login "{\"username\":\"$alice\",\"password\":\"pw-alice\"}"

echo "smoke: every answer was the expected one"
