#!/usr/bin/env bash
# Submissions scaled out: 1, 2 and 4 tovi-server instances on one PostgreSQL behind nginx
# (TLS ends at nginx, which spreads the requests over the instances), loaded by wrk with
# POST /api/request. Each round starts from empty tables; after it the database is checked:
# every acknowledged submission stored, none twice.
#
#   bench/server/submissions.sh [TOVI_SERVER] [SECONDS]
#   (BENCH_THREADS: wrk threads and each instance's I/O threads, 4; BENCH_CONNECTIONS: 64;
#    BENCH_INSTANCES: "1 2 4"; BENCH_SENDERS: "many one mixed"; BENCH_SERVER_ARGS: extra
#    arguments of each instance, e.g. "--db-workers 8")
#
# Senders: "many" a thousand per wrk thread, "one" the same for every request, "mixed" one
# busy sender on the first wrk thread and many on the others (the line then also gives the
# others' stored rate: one busy sender must not hold them up).
#
# Prints per sender mode and instance count
#   submissions many senders, 4 instances: A acknowledged/s (x R of 1), stored S, doubled 0
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
server=${1:-$root/build/release/src/server/tovi-server}
seconds=${2:-10}
threads=${BENCH_THREADS:-4}
connections=${BENCH_CONNECTIONS:-64}
instances_list=${BENCH_INSTANCES:-1 2 4}
senders_list=${BENCH_SENDERS:-many one mixed}
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)

for tool in "$server" nginx wrk openssl "$pgbin/initdb"; do
  command -v "$tool" >/dev/null || { echo "bench/server: $tool not found" >&2; exit 1; }
done

work=$(mktemp -d /tmp/bench-submissions-XXXXXX)
pids=()
nginx_pid=
stop_servers() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; done
  pids=()
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null || true
  nginx_pid=
}
# PostgreSQL refuses to run as root; its folders then belong to the postgres user.
pg() { # TOOL ARGS...
  local tool=$1
  shift
  if [ "$(id -u)" = 0 ]; then runuser -u postgres -- "$pgbin/$tool" "$@"; else "$pgbin/$tool" "$@"; fi
}
cleanup() {
  stop_servers
  [ -d "$work/pg" ] && pg pg_ctl -D "$work/pg" -m immediate stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"

"$root/scripts/make-test-certs.sh" "$work/tls"
mkdir "$work/pg" "$work/sock"
[ "$(id -u)" = 0 ] && chown postgres:postgres "$work/pg" "$work/sock"
pg initdb -D "$work/pg" -U tovi --auth=trust -E UTF8 >/dev/null
pg pg_ctl -D "$work/pg" -l "$work/sock/pg.log" -w \
  -o "-c listen_addresses='' -c unix_socket_directories=$work/sock -c max_connections=200" \
  start >/dev/null
pg createdb -h "$work/sock" -U tovi tovi
database="postgresql://tovi@localhost/tovi?host=$work/sock"
psql() { pg psql -h "$work/sock" -U tovi -d tovi -qAt "$@"; }
mkdir "$work/data"
printf 'Primul citat\n' > "$work/quotes.txt"
"$server" init --database "$database" --data-dir "$work/data" >/dev/null
"$server" quotes import "$work/quotes.txt" --database "$database" --data-dir "$work/data" >/dev/null

# Each request a new quote; the sender (behind nginx, X-Forwarded-For from X-Sender) is one
# of a thousand per wrk thread, or the same one for all.
cat > "$work/post.lua" <<'LUA'
local threads = {}
function setup(thread)
  table.insert(threads, thread)
  thread:set("id", #threads)
end
function init(args)
  mode = args[1]
  counter = 0
end
function request()
  counter = counter + 1
  local sender = "198.51.100.7"
  if mode == "many" or (mode == "mixed" and id > 1) then
    local n = counter % 1000
    sender = string.format("10.%d.%d.%d", id, math.floor(n / 250), n % 250)
  end
  local body = "fullName=Ion&age=30&quote=Trimis%20de%20" .. id .. "%20nr%20" .. counter ..
               "&instagram=&email=ion%40pop.ro&hashtag="
  return wrk.format("POST", "/api/request",
    {["Content-Type"] = "application/x-www-form-urlencoded", ["X-Sender"] = sender}, body)
end
LUA

start_instances() { # COUNT
  local count=$1 upstream=""
  for i in $(seq "$count"); do
    # shellcheck disable=SC2086
    "$server" serve --insecure-http --listen 127.0.0.1:0 --trust-proxy 127.0.0.1 \
      --database "$database" --data-dir "$work/data" --threads "$threads" \
      --submission-limit 1000000000/12 ${BENCH_SERVER_ARGS:-} 2> "$work/tovi-$i.log" &
    pids+=($!)
  done
  for i in $(seq "$count"); do
    for _ in $(seq 100); do
      grep -q 'listening on' "$work/tovi-$i.log" && break
      sleep 0.1
    done
    upstream+="    server $(grep -o 'listening on [^ ]*' "$work/tovi-$i.log" | sed 's/listening on //');
"
  done
  nginx_port=$(( ($$ % 20000) + 30000 ))
  cat > "$work/nginx.conf" <<CONF
worker_processes $threads;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log off;
  upstream tovi {
$upstream    keepalive 64;
  }
  server {
    listen 127.0.0.1:$nginx_port ssl;
    ssl_certificate $work/tls/server.pem;
    ssl_certificate_key $work/tls/server.key;
    keepalive_requests 1000000;
    location / {
      proxy_pass http://tovi;
      proxy_http_version 1.1;
      proxy_set_header Connection "";
      proxy_set_header Host \$host;
      proxy_set_header X-Forwarded-For \$http_x_sender;
    }
  }
}
CONF
  nginx -c "$work/nginx.conf" -p "$work" -g 'daemon off;' &
  nginx_pid=$!
  sleep 0.5
}

for senders in $senders_list; do
  base=
  for count in $instances_list; do
    psql -c "TRUNCATE submissions, sender_limits"
    start_instances "$count"
    report=$(wrk -t "$threads" -c "$connections" -d "${seconds}s" -s "$work/post.lua" \
      "https://127.0.0.1:$nginx_port/" -- "$senders")
    stop_servers
    requests=$(awk '/requests in/ { print $1 }' <<< "$report")
    refused=$(awk '/Non-2xx/ { print $NF }' <<< "$report")
    errors=$(awk '/Socket errors/ { print }' <<< "$report")
    acknowledged=$(( requests - ${refused:-0} ))
    stored=$(psql -c "SELECT count(*) FROM submissions")
    doubled=$(psql -c "SELECT count(*) FROM (SELECT quote FROM submissions GROUP BY quote HAVING count(*) > 1) d")
    rate=$(awk -v a="$acknowledged" -v s="$seconds" 'BEGIN { printf "%.0f", a / s }')
    [ -z "$base" ] && base=$rate
    awk -v m="$senders" -v c="$count" -v r="$rate" -v b="$base" -v s="$stored" -v a="$acknowledged" -v d="$doubled" \
      'BEGIN { printf "submissions %s senders, %d instances: %d acknowledged/s (x%.2f of the first), acknowledged %d, stored %d, doubled %d\n", m, c, r, r / b, a, s, d }'
    if [ "$senders" = mixed ]; then
      others=$(psql -c "SELECT count(*) FROM submissions WHERE sender <> '198.51.100.7'")
      echo "  the others: $(( others / seconds )) stored/s, the busy sender: $(( (stored - others) / seconds )) stored/s"
    fi
    [ -n "${refused:-}" ] && echo "  not 2xx: $refused ${errors:-}"
    [ "$stored" -lt "$acknowledged" ] && echo "  LOST: $((acknowledged - stored)) acknowledged submissions not stored"
  done
done
