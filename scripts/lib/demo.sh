# The demo, on a machine and a port of its own. Whoever calls run_demo defines
#   program NAME ARGUMENT...
# which replaces the shell with the engine or the example of that name.

# Reads a line from a descriptor into $line, and shows it.
show_line() {
  IFS= read -r -t 120 -u "$1" line || { echo "The $2 said nothing more" >&2 && return 1; }
  line=${line%$'\r'}
  printf '  %-11s| %s\n' "$2" "$line"
}

run_example() {
  (program "$@") | while IFS= read -r line; do printf '  %-11s| %s\n' "$1" "${line%$'\r'}"; done
}

start_engine() {
  exec {from_engine}< <(program hoskel-engine 2>&1)
  engine=$!
  show_line "$from_engine" engine && [[ $line == *" listens on "* ]]
}

# Ends the process in $engine, and any in $subscriber, which would otherwise outlive a failed run.
end_demo() {
  kill ${engine:-} ${subscriber:-} 2>/dev/null || true
  wait ${engine:-} ${subscriber:-} 2>/dev/null || true
  rm -rf "$HOSKEL_HOME"
}

run_demo() (
  HOSKEL_HOME=$(mktemp -d)
  export HOSKEL_HOME HOSKEL_PORT HOSKEL_LISTEN=127.0.0.1
  trap end_demo EXIT
  local level='\\.\plant\level'

  echo "Starting a private engine"
  for _ in 1 2 3; do
    HOSKEL_PORT=$((20000 + RANDOM % 10000))
    start_engine && break
    # Only a port that is taken is worth another try.
    [[ $line == *":$HOSKEL_PORT"* ]]
  done

  echo "Configuring a process with two variables"
  run_example configure plant level vibration

  echo "One program subscribes, another writes"
  mkfifo "$HOSKEL_HOME/keyboard"
  exec {from_subscriber}< <(program subscribe "$level" <"$HOSKEL_HOME/keyboard")
  subscriber=$!
  exec {keyboard}>"$HOSKEL_HOME/keyboard"
  show_line "$from_subscriber" subscribe
  run_example write "$level" 1.5 2.25 3
  for value in 1.5 2.25 3; do
    show_line "$from_subscriber" subscribe
    [[ $line == "value $value "*"quality good"* ]]
  done
  echo >&"$keyboard"
  wait "$subscriber"
  subscriber=

  echo "Streaming waveforms through buffers"
  run_example stream '\\.\plant\vibration'

  echo "Browsing this machine"
  run_example browse '\\localhost'
)
