-- wrk script for bench/storage_load.sh: write data or get data with 10 KB documents, each
-- connection cycling over the tokens the script prepared. Arguments: MODE TOKEN_FILE.
-- Every write sends a document of its own: rewriting an unchanged document touches no page
-- and syncs nothing, which would measure nothing a real save costs.
local threads = {}

function setup(thread)
  table.insert(threads, thread)
  thread:set("thread_id", #threads)
end

function init(args)
  mode = args[1]
  local tokens = {}
  for line in io.lines(args[2]) do
    table.insert(tokens, line)
  end
  filler = string.rep("x", 10240 - 24)
  path = mode == "write" and "/api/user_storage/write_data" or "/api/user_storage/get_data"
  headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }
  bodies = {}
  for i, token in ipairs(tokens) do
    bodies[i] = "token=" .. token .. "&key=Data"
  end
  -- Documents differ between threads too: each starts with its thread's number.
  written = 0
  next_request = math.random(#bodies)
  bad = 0
end

function request()
  next_request = next_request % #bodies + 1
  if mode ~= "write" then
    return wrk.format("POST", path, headers, bodies[next_request])
  end
  written = written + 1
  local document = string.format("%012d%012d", thread_id, written) .. filler
  return wrk.format("POST", path, headers, bodies[next_request] .. "&data=" .. document)
end

-- Every answer is checked: "OK" for a write, the whole document for a read.
function response(status, headers, body)
  if status ~= 200 or (mode == "write" and body ~= "OK") or
      (mode == "get" and #body ~= 10240) then
    bad = bad + 1
  end
end

function done(summary, latency, requests)
  local wrong = 0
  for _, thread in ipairs(threads) do
    wrong = wrong + thread:get("bad")
  end
  local errors = summary.errors.connect + summary.errors.read + summary.errors.write +
      summary.errors.timeout
  io.write(string.format("RESULT %.0f %.2f %d %d\n",
    summary.requests / (summary.duration / 1e6), latency:percentile(99) / 1000,
    wrong, errors))
end
