# shellcheck shell=bash
# The pieces of server/run's cluster form (sourced by it): a Redis of its own for the shared rate
# limits, the TLS certificate, and nginx in front of the API processes. Everything they write is
# in $SERVER_DATA; they run as the user who runs server/run.

redis_pid=
nginx_pid=

# A private Redis on a unix socket in $SERVER_DATA, unless REDIS_URL names one. It holds only
# counts that last a minute: nothing is saved to disk.
start_redis() {
    [ -z "${REDIS_URL:-}" ] || return 0
    command -v redis-server >/dev/null || die "redis-server is not installed (scripts/setup installs it)"
    redis_socket=$SERVER_DATA/redis.sock
    rm -f "$redis_socket"
    redis-server --port 0 --unixsocket "$redis_socket" --unixsocketperm 700 --save '' \
        --appendonly no --dir "$SERVER_DATA" --logfile "$SERVER_DATA/redis.log" >&2 &
    redis_pid=$!
    local waited=0
    until [ "$(redis-cli -s "$redis_socket" ping 2>/dev/null)" = PONG ]; do
        if ! kill -0 "$redis_pid" 2>/dev/null; then
            redis_pid=
            tail -n 20 "$SERVER_DATA/redis.log" >&2
            die "Redis did not start"
        fi
        [ "$waited" -lt 300 ] || die "Redis did not answer within 30 s"
        sleep 0.1
        waited=$((waited + 1))
    done
    REDIS_URL=unix://$redis_socket
}

# Only a Redis of our own is emptied: the counts of one elsewhere belong to its other users too.
forget_counts() {
    [ -n "$redis_pid" ] || return 0
    redis-cli -s "$redis_socket" flushall >/dev/null
}

# TLS_CERT and TLS_KEY, or else a certificate for this machine's loopback names signed by a
# certificate authority made for it, kept in $SERVER_DATA/tls; clients trust tls/ca.pem.
tls_files() {
    if [ -n "${TLS_CERT:-}" ] || [ -n "${TLS_KEY:-}" ]; then
        [ -r "${TLS_CERT:-}" ] && [ -r "${TLS_KEY:-}" ] ||
            die "TLS_CERT and TLS_KEY must both name readable files"
        tls_cert=$TLS_CERT tls_key=$TLS_KEY tls_ca=
        return 0
    fi
    local dir=$SERVER_DATA/tls
    tls_cert=$dir/server.pem tls_key=$dir/server.key tls_ca=$dir/ca.pem
    [ -f "$tls_cert" ] && [ -f "$tls_key" ] && [ -f "$tls_ca" ] && return 0
    command -v openssl >/dev/null || die "openssl is not installed (scripts/setup installs it)"
    say "making a self-signed certificate in $dir"
    mkdir -p "$dir"
    local names="IP:127.0.0.1,IP:::1,DNS:localhost"
    case $BIND in 0.0.0.0 | :: | 127.0.0.1 | ::1) ;; *) names="$names,IP:$BIND" ;; esac
    (
        umask 077
        openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 3650 \
            -subj "/CN=Lockstep local authority" -keyout "$dir/ca.key" -out "$dir/ca.pem"
        openssl req -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes \
            -subj "/CN=localhost" -keyout "$tls_key" -out "$dir/server.csr"
        openssl x509 -req -in "$dir/server.csr" -CA "$dir/ca.pem" -CAkey "$dir/ca.key" \
            -CAcreateserial -days 3650 -out "$tls_cert" \
            -extfile <(printf 'subjectAltName=%s\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n' "$names")
    ) >"$dir/openssl.log" 2>&1 || { cat "$dir/openssl.log" >&2; die "the certificate could not be made"; }
    chmod 644 "$tls_ca" "$tls_cert"
}

# nginx on BIND:PORT in front of the API processes on ${api_port[@]}.
#
# Which requests it passes to the next process: a process that is down refuses the connection, so
# nothing reached it and any request, a write too, goes on to another one (the player never sees
# the dead process). A request that was sent and then lost its process ("error" after sending)
# is passed on again only for GET, HEAD, PUT and DELETE (nginx's default, no non_idempotent): a
# POST may have made a record before the process died, and not every writer (the operator's tool,
# a hand-made request) carries the X-Parse-Request-Id that makes a repeat harmless. That POST is
# answered 502 and its client sends it again with the same request id, which the API refuses with
# 159 if the first one was applied. A PUT repeated by nginx is the same one the client would send
# again; the ids live in PostgreSQL, so the other process refuses a repeat just as well. No kept
# connections to the processes: Node closes idle ones on its own clock, and a POST sent on a
# connection closing under it could not be passed on.
write_nginx_conf() {
    local dir=$SERVER_DATA/nginx listen upstreams="" i
    mkdir -p "$dir/tmp"
    case $BIND in
        *:*) listen="[$BIND]:$PORT" ;;
        *) listen="$BIND:$PORT" ;;
    esac
    for i in "${!api_port[@]}"; do
        upstreams+="        server 127.0.0.1:${api_port[$i]} max_fails=1 fail_timeout=1s;"$'\n'
    done
    local user=""
    # A master started as root hands its workers to "nobody" unless told otherwise.
    [ "$(id -u)" -ne 0 ] || user="user root root;"
    cat >"$dir/nginx.conf" <<CONF
# Made by server/run at every start; changes here are lost.
$user
daemon off;
# TLS and passing bytes on is little work beside the API processes': two are plenty.
worker_processes 2;
pid $dir/nginx.pid;
error_log $dir/error.log warn;
# Within the 1024 open files a user is allowed without asking.
events { worker_connections 1000; }
http {
    access_log off;
    client_body_temp_path $dir/tmp/body;
    proxy_temp_path $dir/tmp/proxy;
    fastcgi_temp_path $dir/tmp/fastcgi;
    uwsgi_temp_path $dir/tmp/uwsgi;
    scgi_temp_path $dir/tmp/scgi;
    # Above the API's own limit, so that it answers a large body as it always has.
    client_max_body_size 1m;
    server_tokens off;
    upstream api {
$upstreams    }
    server {
        listen $listen ssl;
        ssl_certificate $tls_cert;
        ssl_certificate_key $tls_key;
        ssl_protocols TLSv1.2 TLSv1.3;
        location /parse/ {
            proxy_pass http://api;
            proxy_http_version 1.1;
            proxy_set_header Host \$http_host;
            # The address nginx saw, never one the client claims: the API trusts it from
            # loopback (TRUST_PROXY) and counts its rate limits by it.
            proxy_set_header X-Forwarded-For \$remote_addr;
            proxy_set_header X-Forwarded-Proto https;
            proxy_connect_timeout 2s;
            proxy_read_timeout 60s;
            proxy_next_upstream error timeout;
            proxy_next_upstream_tries ${#api_port[@]};
            proxy_next_upstream_timeout 10s;
        }
$(page_locations "$dir")
    }
}
CONF
}

# With WEB_ROOT: the page at /, and beside it what it is to play on. Its Server is relative, so the
# page plays on the origin it came from, whatever name it was reached by. Without: nothing but the
# API.
page_locations() {
    if [ -z "${WEB_ROOT:-}" ]; then
        echo "        location / { return 404; }"
        return 0
    fi
    (umask 077 && node -e 'const e = process.env;
        console.log(JSON.stringify({AppId: e.PARSE_APP_ID, AppKey: e.PARSE_REST_KEY, Server: "./parse"}));' \
        >"$1/config.json")
    chmod 644 "$1/config.json"
    cat <<LOCATIONS
        # Looked up at every start of the page, so a page moved to another server follows it.
        location = /config.json {
            alias $1/config.json;
            default_type application/json;
            add_header Cache-Control no-store;
        }
        location / {
            root $WEB_ROOT;
            index lockstep.html;
            # Each build's files are named as before: a page checks with the server before it
            # uses what it keeps (the service worker keeps its own copies for offline).
            add_header Cache-Control no-cache;
            # The module and the data package are most of a first visit: 8.2 MB, 4.3 MB compressed.
            gzip on;
            gzip_types text/javascript application/wasm application/octet-stream application/json
                       application/manifest+json image/svg+xml;
            types {
                text/html html;
                text/javascript js;
                application/wasm wasm;
                application/octet-stream data;
                application/json json;
                application/manifest+json webmanifest;
                image/png png;
                image/svg+xml svg;
            }
        }
LOCATIONS
}

start_nginx() {
    command -v nginx >/dev/null || [ -x /usr/sbin/nginx ] || die "nginx is not installed (scripts/setup installs it)"
    local nginx=nginx
    command -v nginx >/dev/null || nginx=/usr/sbin/nginx
    write_nginx_conf
    local dir=$SERVER_DATA/nginx
    "$nginx" -t -q -p "$dir" -e "$dir/error.log" -c "$dir/nginx.conf" >&2 || die "nginx refuses its configuration"
    "$nginx" -p "$dir" -e "$dir/error.log" -c "$dir/nginx.conf" >&2 &
    nginx_pid=$!
}

stop_cluster() {
    local pid
    for pid in "$nginx_pid" "$redis_pid"; do
        [ -n "$pid" ] || continue
        kill -TERM "$pid" 2>/dev/null || true
        while kill -0 "$pid" 2>/dev/null; do wait "$pid" 2>/dev/null || true; done
    done
    nginx_pid=
    redis_pid=
}
