#!/usr/bin/env bash
# tovi-server's two reads against nginx serving the same answers as static files, over HTTPS
# with keep-alive, both on loopback with the same certificate and the same number of threads,
# loaded by wrk. The client asks for gzip, as the app's web client does.
#
#   bench/server/run.sh [TOVI_SERVER] [SECONDS]
#   (BENCH_THREADS, BENCH_CONNECTIONS, BENCH_ROUNDS: 4, 64, 3;
#    BENCH_CLIENT_THREADS: wrk's threads, twice BENCH_THREADS)
#
# wrk decrypts as much as a server encrypts: with as many threads as the server it would be
# the cap of both. It gets twice as many, and where the machine has the cores the servers run
# on the first BENCH_THREADS of them and wrk on the next ones, so that the two never share one.
#
# Prints the latency percentiles and, per path,
#   server 100000 quotes: tovi R req/s, nginx N req/s, tovi/nginx X
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
server=${1:-$root/build/release/src/server/tovi-server}
seconds=${2:-10}
threads=${BENCH_THREADS:-4}
connections=${BENCH_CONNECTIONS:-64}
client_threads=${BENCH_CLIENT_THREADS:-$((threads * 2))}
quotes=100000
on_servers=()
on_client=()
if [ "$(nproc)" -ge $((threads + client_threads)) ] && command -v taskset >/dev/null; then
  on_servers=(taskset -c "0-$((threads - 1))")
  on_client=(taskset -c "$threads-$((threads + client_threads - 1))")
  echo "servers on cores 0-$((threads - 1)), wrk ($client_threads threads) on cores $threads-$((threads + client_threads - 1))"
fi

for tool in "$server" nginx wrk openssl; do
  command -v "$tool" >/dev/null || { echo "bench/server: $tool not found" >&2; exit 1; }
done

work=$(mktemp -d /tmp/bench-server-XXXXXX)
server_pid=
nginx_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  [ -n "$nginx_pid" ] && kill "$nginx_pid" 2>/dev/null && wait "$nginx_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
chmod 755 "$work"

"$root/scripts/make-test-certs.sh" "$work/tls"
awk -v n=$quotes 'BEGIN {
  split("Viața|Răbdarea|Curajul|Iubirea|Prietenia|Speranța|Liniștea|Munca", a, "|");
  split("începe|înflorește|crește|se naște|se întărește|strălucește", v, "|");
  for (i = 1; i <= n; i++)
    printf "%s %s acolo unde îndrăznești să faci primul pas, numărul %d.@Nu uita să zâmbești.\n",
      a[i % 8 + 1], v[i % 6 + 1], i
}' > "$work/quotes.txt"
"$server" init --data-dir "$work/data" >/dev/null
"$server" quotes import "$work/quotes.txt" --data-dir "$work/data" >/dev/null
"$server" export "$work/www" --data-dir "$work/data" >/dev/null
chmod -R a+rX "$work/www"

"${on_servers[@]}" "$server" serve --listen 127.0.0.1:0 --cert "$work/tls/server.pem" --key "$work/tls/server.key" \
  --data-dir "$work/data" --threads "$threads" 2> "$work/tovi.log" &
server_pid=$!
for _ in $(seq 100); do
  grep -q 'listening on' "$work/tovi.log" && break
  sleep 0.1
done
tovi_port=$(grep -o 'listening on [^ ]*' "$work/tovi.log" | sed 's/.*://')

# Below the ephemeral ports (which the many connections of a run take from), and free.
nginx_port=$(( ($$ % 10000) + 20000 ))
while ss -ltnH "sport = :$nginx_port" | grep -q .; do nginx_port=$(( (nginx_port - 20000 + 1) % 10000 + 20000 )); done
cat > "$work/nginx.conf" <<CONF
worker_processes $threads;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log $work/nginx-access.log;
  server {
    listen 127.0.0.1:$nginx_port ssl;
    ssl_certificate $work/tls/server.pem;
    ssl_certificate_key $work/tls/server.key;
    ssl_protocols TLSv1.2 TLSv1.3;
    keepalive_requests 1000000;
    root $work/www;
    location /api/ {
      default_type application/json;
      charset utf-8;
      charset_types application/json;
      gzip_static on;
      gzip_vary on;
      add_header Cache-Control "public, no-cache";
    }
  }
}
CONF
"${on_servers[@]}" nginx -c "$work/nginx.conf" -p "$work" -g 'daemon off;' &
nginx_pid=$!
sleep 0.5

load() { # URL -> wrk's report
  "${on_client[@]}" wrk -t "$client_threads" -c "$connections" -d "${seconds}s" --latency -H 'Accept-Encoding: gzip' "$1"
}
rate() { awk '/^Requests\/sec:/ { print $2 }'; }
percentiles() { awk '/^ +(50|90|99)%/ { printf "p%s %s  ", substr($1, 1, length($1) - 1), $2 }'; }
errors() { awk '/Non-2xx|Socket errors/ { printf "%s ", $0 }'; }

# On a shared machine the load of others drifts: the two servers take turns, a few rounds
# each, and the rates are averaged over the rounds.
rounds=${BENCH_ROUNDS:-3}
for path in /api/version /api/quotes; do
  # A short warm-up of each, so neither pays for its first connections.
  wrk -t 1 -c 4 -d 1s "https://127.0.0.1:$tovi_port$path" >/dev/null
  wrk -t 1 -c 4 -d 1s "https://127.0.0.1:$nginx_port$path" >/dev/null
  tovi_total=0
  nginx_total=0
  for round in $(seq "$rounds"); do
    tovi=$(load "https://127.0.0.1:$tovi_port$path")
    nginx=$(load "https://127.0.0.1:$nginx_port$path")
    tovi_total=$(awk -v a="$tovi_total" -v b="$(rate <<< "$tovi")" 'BEGIN { print a + b }')
    nginx_total=$(awk -v a="$nginx_total" -v b="$(rate <<< "$nginx")" 'BEGIN { print a + b }')
    tovi_errors=$(errors <<< "$tovi")
    nginx_errors=$(errors <<< "$nginx")
    [ -n "$tovi_errors$nginx_errors" ] &&
      echo "$path errors: tovi ${tovi_errors:-none} | nginx ${nginx_errors:-none}"
  done
  echo "$path latency (last round): tovi $(percentiles <<< "$tovi")| nginx $(percentiles <<< "$nginx")"
  awk -v t="$tovi_total" -v n="$nginx_total" -v r="$rounds" -v q=$quotes \
    'BEGIN { printf "server %d quotes: tovi %.0f req/s, nginx %.0f req/s, tovi/nginx %.2f\n", q, t / r, n / r, t / n }'
done
