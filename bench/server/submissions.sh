#!/usr/bin/env bash
# Submissions scaled out: 1, 2 and 4 tovi-server instances on one PostgreSQL behind nginx
# (TLS ends at nginx, which spreads the requests over the instances), loaded by wrk with
# POST /api/request. Each round starts from empty tables; after it the database is checked:
# every acknowledged submission stored, none twice.
#
#   bench/server/submissions.sh [TOVI_SERVER] [SECONDS]
#   (BENCH_THREADS: wrk threads and each instance's I/O threads, 4 or, pinned, as many as
#    each has cores; BENCH_CONNECTIONS: 256;
#    BENCH_INSTANCES: "1 2 4"; BENCH_SENDERS: "many one mixed"; BENCH_SERVER_ARGS: extra
#    arguments of each instance, e.g. "--db-workers 8"; BENCH_PG_OPTIONS: settings of
#    PostgreSQL, e.g. "-c synchronous_commit=off" to see what the commits' flushes cost)
#
# Senders: "many" a thousand per wrk thread, "one" the same for every request, "mixed" one
# busy sender on the first wrk thread and many on the others (the line then also gives the
# others' stored rate: one busy sender must not hold them up).
#
# Each part gets cores of its own where the machine has them (BENCH_PIN=0: none), so that 1
# and 4 instances are compared on the same footing and no part takes another's cores: every
# instance BENCH_INSTANCE_CORES cores (1), wrk BENCH_CLIENT_CORES (2), nginx BENCH_NGINX_CORES
# (one more than the most instances: its TLS and proxying cost about what a server spends on a
# submission) and PostgreSQL the rest. Each line then also tells how much of its cores each part kept
# busy and what it spent per submission, which shows the part that caps the rate.
#
# Prints per sender mode and instance count
#   submissions many senders, 4 instances: A acknowledged/s (x R of 1), stored S, doubled 0
#     busy cores: tovi 3.9 of 4, nginx 1.2 of 3, postgres 2.0 of 6, wrk 0.9 of 2; CPU per submission: ...
#     commits: C, N submissions each (how many the server's statements carry at once)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
server=${1:-$root/build/release/src/server/tovi-server}
seconds=${2:-10}
threads=${BENCH_THREADS:-4}
connections=${BENCH_CONNECTIONS:-256}
instances_list=${BENCH_INSTANCES:-1 2 4}
senders_list=${BENCH_SENDERS:-many one mixed}
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)

# Cores: the instances first, then wrk, then nginx, PostgreSQL on what is left.
most_instances=$(tr ' ' '\n' <<< "$instances_list" | sort -n | tail -1)
instance_cores=${BENCH_INSTANCE_CORES:-1}
client_cores=${BENCH_CLIENT_CORES:-2}
nginx_cores=${BENCH_NGINX_CORES:-$((most_instances + 1))}
first_free=$((most_instances * instance_cores + client_cores + nginx_cores))
pin=${BENCH_PIN:-1}
if [ "$pin" = 1 ] && { ! command -v taskset >/dev/null || [ "$(nproc)" -lt $((first_free + 2)) ]; }; then
  echo "bench/server: fewer than $((first_free + 2)) cores, the parts are not pinned"
  pin=0
fi
cores() { # FIRST COUNT -> "FIRST-LAST"
  echo "$1-$(($1 + $2 - 1))"
}
on_cores=()
pin_to() { # CORES: "${on_cores[@]}" COMMAND then runs the command on them when pinning
  on_cores=()
  [ "$pin" = 1 ] && on_cores=(taskset -c "$1")
  return 0
}
client_at=$((most_instances * instance_cores))
nginx_at=$((client_at + client_cores))
pg_cores=$(($(nproc) - first_free))
if [ "$pin" = 1 ]; then
  echo "cores: tovi instance i on $(cores 0 "$instance_cores") + i*$instance_cores, wrk on $(cores $client_at "$client_cores"), nginx on $(cores $nginx_at "$nginx_cores"), PostgreSQL on $(cores $first_free "$pg_cores")"
fi

# utime + stime of the processes, in clock ticks.
ticks() { # PID...
  local total=0 pid fields
  for pid in "$@"; do
    [ -r "/proc/$pid/stat" ] || continue
    read -r -a fields < <(sed 's/^.*) //' "/proc/$pid/stat")
    total=$((total + fields[11] + fields[12]))
  done
  echo "$total"
}
hertz=$(getconf CLK_TCK)
# Pinned, each part runs as many threads as it has cores.
if [ "$pin" = 1 ]; then
  instance_threads=${BENCH_THREADS:-$instance_cores}
  client_threads=${BENCH_THREADS:-$client_cores}
  nginx_workers=$nginx_cores
else
  instance_threads=$threads
  client_threads=$threads
  nginx_workers=$threads
fi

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
# The server started by pg_ctl, and every backend it forks, keeps PostgreSQL's cores.
pin_to "$(cores $first_free "$pg_cores")"
pg_on_cores() { # TOOL ARGS...
  local tool=$1
  shift
  if [ "$(id -u)" = 0 ]; then
    "${on_cores[@]}" runuser -u postgres -- "$pgbin/$tool" "$@"
  else
    "${on_cores[@]}" "$pgbin/$tool" "$@"
  fi
}
pg_on_cores pg_ctl -D "$work/pg" -l "$work/sock/pg.log" -w \
  -o "-c listen_addresses='' -c unix_socket_directories=$work/sock -c max_connections=200 ${BENCH_PG_OPTIONS:-}" \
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
-- The request is put together from parts made once, so that wrk spends little per request
-- and leaves the machine to the parts being measured.
local threads = {}
function setup(thread)
  table.insert(threads, thread)
  thread:set("id", #threads)
end
function init(args)
  local mode = args[1]
  counter = 0
  senders = {}
  for n = 0, 999 do
    if mode == "many" or (mode == "mixed" and id > 1) then
      senders[n] = "\r\nX-Sender: 10." .. id .. "." .. math.floor(n / 250) .. "." .. (n % 250)
    else
      senders[n] = "\r\nX-Sender: 198.51.100.7"
    end
  end
  head = "POST /api/request HTTP/1.1\r\nHost: " .. wrk.host .. ":" .. wrk.port ..
         "\r\nContent-Type: application/x-www-form-urlencoded"
  quote = "fullName=Ion&age=30&quote=Trimis%20de%20" .. id .. "%20nr%20"
  rest = "&instagram=&email=ion%40pop.ro&hashtag="
end
function request()
  counter = counter + 1
  local body = quote .. counter .. rest
  return head .. senders[counter % 1000] .. "\r\nContent-Length: " .. #body .. "\r\n\r\n" .. body
end
LUA

start_instances() { # COUNT
  local count=$1 upstream=""
  for i in $(seq "$count"); do
    # shellcheck disable=SC2086
    pin_to "$(cores $(((i - 1) * instance_cores)) "$instance_cores")"
    "${on_cores[@]}" "$server" serve --insecure-http --listen 127.0.0.1:0 --trust-proxy 127.0.0.1 \
      --database "$database" --data-dir "$work/data" --threads "$instance_threads" \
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
  # Below the ephemeral ports (which the many connections of a run take from), and free.
  nginx_port=$(( ($$ % 10000) + 20000 ))
  while ss -ltnH "sport = :$nginx_port" | grep -q .; do nginx_port=$(( (nginx_port - 20000 + 1) % 10000 + 20000 )); done
  cat > "$work/nginx.conf" <<CONF
worker_processes $nginx_workers;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log off;
  upstream tovi {
$upstream    keepalive $connections;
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
  pin_to "$(cores $nginx_at "$nginx_cores")"
  "${on_cores[@]}" nginx -c "$work/nginx.conf" -p "$work" -g 'daemon off;' &
  nginx_pid=$!
  sleep 0.5
}

for senders in $senders_list; do
  base=
  for count in $instances_list; do
    psql -c "TRUNCATE submissions, sender_limits"
    start_instances "$count"
    commits_before=$(psql -c "SELECT xact_commit FROM pg_stat_database WHERE datname = 'tovi'")
    postmaster=$(head -1 "$work/pg/postmaster.pid")
    parts_before=("$(ticks "${pids[@]}")" "$(ticks "$nginx_pid" $(pgrep -P "$nginx_pid"))"
                  "$(ticks "$postmaster" $(pgrep -P "$postmaster"))")
    TIMEFORMAT='%U %S'
    pin_to "$(cores $client_at "$client_cores")"
    wrk_cpu=$( { time "${on_cores[@]}" wrk -t "$client_threads" \
      -c "$connections" -d "${seconds}s" -s "$work/post.lua" \
      "https://127.0.0.1:$nginx_port/" -- "$senders" > "$work/wrk.txt"; } 2>&1 )
    report=$(cat "$work/wrk.txt")
    parts_after=("$(ticks "${pids[@]}")" "$(ticks "$nginx_pid" $(pgrep -P "$nginx_pid"))"
                 "$(ticks "$postmaster" $(pgrep -P "$postmaster"))")
    stop_servers
    # The backends of the stopped servers hand over their counts as they exit.
    sleep 0.5
    commits=$(( $(psql -c "SELECT xact_commit FROM pg_stat_database WHERE datname = 'tovi'") - commits_before ))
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
    awk -v hz="$hertz" -v s="$seconds" -v a="$acknowledged" -v c="$count" -v pin="$pin" \
      -v t=$((parts_after[0] - parts_before[0])) -v n=$((parts_after[1] - parts_before[1])) \
      -v p=$((parts_after[2] - parts_before[2])) -v w="$wrk_cpu" \
      -v tc=$((count * instance_cores)) -v nc="$nginx_cores" -v pc="$pg_cores" -v wc="$client_cores" 'BEGIN {
        split(w, wt, " "); wrk = wt[1] + wt[2]
        printf "  busy cores: tovi %.1f%s, nginx %.1f%s, postgres %.1f%s, wrk %.1f%s; CPU per submission: tovi %.0f us, nginx %.0f us, postgres %.0f us, wrk %.0f us\n",
          t / hz / s, pin ? " of " tc : "", n / hz / s, pin ? " of " nc : "", p / hz / s, pin ? " of " pc : "",
          wrk / s, pin ? " of " wc : "",
          t / hz / a * 1e6, n / hz / a * 1e6, p / hz / a * 1e6, wrk / a * 1e6 }'
    if [ "$senders" = mixed ]; then
      others=$(psql -c "SELECT count(*) FROM submissions WHERE sender <> '198.51.100.7'")
      echo "  the others: $(( others / seconds )) stored/s, the busy sender: $(( (stored - others) / seconds )) stored/s"
    fi
    awk -v s="$stored" -v c="$commits" 'BEGIN { if (c > 0) printf "  commits: %d, %.1f submissions each\n", c, s / c }'
    [ -n "${refused:-}" ] && echo "  not 2xx: $refused ${errors:-}"
    [ "$stored" -lt "$acknowledged" ] && echo "  LOST: $((acknowledged - stored)) acknowledged submissions not stored"
  done
done
