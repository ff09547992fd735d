-- wrk script for bench/storage_load.sh: write data or get data with 10 KB documents, each
-- connection cycling over the tokens the script prepared. Arguments: MODE TOKEN_FILE.
local threads = {}

function setup(thread)
  table.insert(threads, thread)
end

function init(args)
  mode = args[1]
  local tokens = {}
  for line in io.lines(args[2]) do
    table.insert(tokens, line)
  end
  local document = string.rep("x", 10240)
  local path = mode == "write" and "/api/user_storage/write_data" or "/api/user_storage/get_data"
  local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }
  requests = {}
  for i, token in ipairs(tokens) do
    local body = "token=" .. token .. "&key=Data"
    if mode == "write" then body = body .. "&data=" .. document end
    requests[i] = wrk.format("POST", path, headers, body)
  end
  next_request = math.random(#requests)
  bad = 0
end

function request()
  next_request = next_request % #requests + 1
  return requests[next_request]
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
