#!/usr/bin/env bash
# Makes a throw-away certificate authority and a server certificate it signed, for the tests
# and benchmarks that talk to tovi-server on loopback:
#   DIR/ca.pem  DIR/server.pem  DIR/server.key
# The server certificate names localhost, 127.0.0.1 and ::1 and is valid for two days.
set -euo pipefail
dir=${1:?usage: make-test-certs.sh DIR}
mkdir -p "$dir"
cd "$dir"
curve=(-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes)
openssl req -x509 -new "${curve[@]}" -keyout ca.key -out ca.pem -days 2 -subj "/CN=Tovi Test CA" \
  -addext "basicConstraints=critical,CA:TRUE" -addext "keyUsage=critical,keyCertSign,cRLSign" \
  2>/dev/null
openssl req -new "${curve[@]}" -keyout server.key -out server.csr -subj "/CN=localhost" 2>/dev/null
cat > server.ext <<'EXT'
basicConstraints=CA:FALSE
keyUsage=critical,digitalSignature
extendedKeyUsage=serverAuth
subjectAltName=DNS:localhost,IP:127.0.0.1,IP:::1
EXT
openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem \
  -days 2 -extfile server.ext 2>/dev/null
rm -f server.csr server.ext ca.srl
