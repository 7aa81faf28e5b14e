#!/usr/bin/env bash
# The bundle in real LV2 hosts: lilv's lv2ls and lv2info describe both
# plug-ins without a warning; lv2apply and FFmpeg's lv2 filter give, bit for
# bit, what stipple --float gives; lv2bench runs both.
# Usage: check-lv2-hosts.sh STIPPLE WORKDIR, with LV2_PATH naming the folder
# of the built bundle and STIPPLE_HOST_PRELOAD the sanitizer runtimes the
# hosts need for a sanitized module (or empty).
set -euo pipefail
stipple=$(realpath "$1")
work=$2
stereo=https://varnholt.example/lv2/stipple
mono=https://varnholt.example/lv2/stipple-mono

rm -rf "$work"
mkdir -p "$work"
cd "$work"

fail() {
  echo "FAIL: $*"
  exit 1
}

# A host program, with the sanitizer runtimes when the module needs them.
host() {
  if [ -n "${STIPPLE_HOST_PRELOAD:-}" ]; then
    LD_PRELOAD=$STIPPLE_HOST_PRELOAD ASAN_OPTIONS=detect_leaks=0 "$@"
  else
    "$@"
  fi
}

raw() {
  ffmpeg -nostdin -v error -i "$1" -f f32le -c:a pcm_f32le -y "$2"
}

# Output files a and b hold the same samples, and not those of the input.
same_samples() {
  raw "$1" a.raw
  raw "$2" b.raw
  [ -s a.raw ] || fail "$3: no samples"
  cmp -s a.raw b.raw || fail "$3: the samples differ from stipple --float"
  cmp -s a.raw "$4" && fail "$3: the output is the input"
  return 0
}

echo "== lv2ls, lv2info"
list=$(host lv2ls 2>lv2ls.err)
[ -s lv2ls.err ] && fail "lv2ls warns: $(cat lv2ls.err)"
for uri in $stereo $mono; do
  grep -qx "$uri" <<<"$list" || fail "lv2ls does not list $uri"
  host lv2info "$uri" >info.txt 2>info.err
  [ -s info.err ] && fail "lv2info warns about $uri: $(cat info.err)"
  for text in "Symbol:      bits" "Symbol:      level" "Symbol:      nullguard" '8 = "8 bit"' '16 = "16 bit"' \
    '20 = "20 bit"' '24 = "24 bit"' '0 = "normal"' '1 = "low"' "Has latency:       no"; do
    grep -qF -- "$text" info.txt || fail "lv2info $uri shows no '$text'"
  done
  # The presets stand one to a line.
  for name in Default Low "Normal Auto" "Low Auto"; do
    sed 's/^[[:space:]]*//' info.txt | grep -qxF "$name" || fail "lv2info $uri shows no preset $name"
  done
done

# Low sines with digital silence in the middle, long enough for the silence
# gate to open and close again (commas escaped for the filter's options).
left='0.001*sin(2*PI*997*t)*(1-between(t\,0.3\,0.8))'
right='0.0004*sin(2*PI*3001*t)*(1-between(t\,0.3\,0.8))'
ffmpeg -nostdin -v error -f lavfi -i "aevalsrc=$left|$right:s=44100:d=1.2" -c:a pcm_f32le stereo.wav
ffmpeg -nostdin -v error -f lavfi -i "aevalsrc=$left:s=48000:d=1.1" -c:a pcm_f32le mono.wav
raw stereo.wav stereo.raw
raw mono.wav mono.raw

echo "== lv2apply"
for input in stereo mono; do
  uri=$([ $input = stereo ] && echo $stereo || echo $mono)
  for bits in 8 16 20 24; do
    for level in normal low; do
      for gate in off on; do
        host lv2apply -i $input.wav -o lv2.wav -c bits $bits -c level $([ $level = low ] && echo 1 || echo 0) \
          -c nullguard $([ $gate = on ] && echo 1 || echo 0) "$uri"
        "$stipple" --float -q -f -b $bits -l $level -n $gate $input.wav stipple.wav
        same_samples lv2.wav stipple.wav "lv2apply $input, $bits bit, $level level, NullGuard $gate" $input.raw
      done
    done
  done
done

echo "== ffmpeg"
# FFmpeg's filter options take the URI's colons escaped.
while read -r input controls bits level gate; do
  uri=$([ $input = stereo ] && echo $stereo || echo $mono)
  host ffmpeg -nostdin -v error -i $input.wav -af "lv2=p=${uri//:/\\\\:}:c=$controls" -c:a pcm_f32le -y ffmpeg.wav
  "$stipple" --float -q -f -b $bits -l $level -n $gate $input.wav stipple.wav
  same_samples ffmpeg.wav stipple.wav "ffmpeg $input, $controls" $input.raw
done <<'EOF_CASES'
stereo bits=24 24 normal off
stereo bits=8|level=1|nullguard=1 8 low on
stereo nullguard=1 16 normal on
mono bits=20|nullguard=1 20 normal on
mono level=1 16 low off
EOF_CASES

echo "== lv2bench"
for uri in $stereo $mono; do
  host lv2bench -n 44100 "$uri" >bench.txt 2>&1 || fail "lv2bench $uri: $(cat bench.txt)"
  grep -qF "$uri" bench.txt || fail "lv2bench did not run $uri: $(cat bench.txt)"
done
echo "ok"
