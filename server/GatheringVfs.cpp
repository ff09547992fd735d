// SQLite's file layer with the writes to a write-ahead log gathered into one write per sync.
#include "server/GatheringVfs.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <new>
#include <vector>

namespace storage {

namespace {

constexpr const char* kName = "farm-gathering";
// Gathered bytes go out whenever they reach this, as SQLite's own layer writes less than
// 128 KiB at a time: a group of 64 saves of 10 KB is 16 writes instead of 500.
constexpr std::size_t kGatheredBytes = 64 * 1024;

// The file SQLite holds: ours, with the file of SQLite's own layer right behind it.
struct File {
  sqlite3_file base;
  sqlite3_file* real;
  // Bytes written but not yet handed to the system, from offset `start` on.
  std::vector<char> gathered;
  sqlite3_int64 start = 0;

  sqlite3_int64 End() const { return start + static_cast<sqlite3_int64>(gathered.size()); }
};

File& Of(sqlite3_file* file) {
  return *reinterpret_cast<File*>(file);
}
sqlite3_file* Real(sqlite3_file* file) {
  return Of(file).real;
}
sqlite3_vfs* RealVfs(sqlite3_vfs* vfs) {
  return static_cast<sqlite3_vfs*>(vfs->pAppData);
}

// Hands the gathered bytes to the system. They are dropped however that ends: after a
// failure SQLite gives up the frames they held, and must not meet them again later.
int Flush(File& file) {
  if (file.gathered.empty()) return SQLITE_OK;
  const int rc = file.real->pMethods->xWrite(file.real, file.gathered.data(),
                                             static_cast<int>(file.gathered.size()), file.start);
  file.gathered.clear();
  return rc;
}

// The log's own methods: writes gathered, everything that needs them on the file flushes first.
int LogClose(sqlite3_file* handle) {
  File& file = Of(handle);
  const int flushed = Flush(file);
  const int closed = file.real->pMethods->xClose(file.real);
  file.~File();
  return flushed != SQLITE_OK ? flushed : closed;
}

int LogRead(sqlite3_file* handle, void* data, int amount, sqlite3_int64 offset) {
  File& file = Of(handle);
  if (!file.gathered.empty() && offset < file.End() && offset + amount > file.start) {
    if (const int rc = Flush(file); rc != SQLITE_OK) return rc;
  }
  return file.real->pMethods->xRead(file.real, data, amount, offset);
}

int LogWrite(sqlite3_file* handle, const void* data, int amount, sqlite3_int64 offset) {
  File& file = Of(handle);
  const auto size = static_cast<std::size_t>(amount);
  // Anywhere but right after what is gathered (a frame SQLite writes again, once it has read
  // it back), what is gathered goes first.
  const bool follows = !file.gathered.empty() && offset == file.End();
  if (!follows || file.gathered.size() + size > kGatheredBytes) {
    if (const int rc = Flush(file); rc != SQLITE_OK) return rc;
    file.start = offset;
  }
  if (size > kGatheredBytes) return file.real->pMethods->xWrite(file.real, data, amount, offset);
  try {
    if (file.gathered.capacity() == 0) file.gathered.reserve(kGatheredBytes);
    const char* bytes = static_cast<const char*>(data);
    file.gathered.insert(file.gathered.end(), bytes, bytes + size);
  } catch (const std::bad_alloc&) {
    // No room to gather: this write goes out on its own.
    if (const int rc = Flush(file); rc != SQLITE_OK) return rc;
    return file.real->pMethods->xWrite(file.real, data, amount, offset);
  }
  return SQLITE_OK;
}

int LogTruncate(sqlite3_file* handle, sqlite3_int64 size) {
  if (const int rc = Flush(Of(handle)); rc != SQLITE_OK) return rc;
  return Real(handle)->pMethods->xTruncate(Real(handle), size);
}

int LogSync(sqlite3_file* handle, int flags) {
  if (const int rc = Flush(Of(handle)); rc != SQLITE_OK) return rc;
  return Real(handle)->pMethods->xSync(Real(handle), flags);
}

int LogFileSize(sqlite3_file* handle, sqlite3_int64* size) {
  if (const int rc = Flush(Of(handle)); rc != SQLITE_OK) return rc;
  return Real(handle)->pMethods->xFileSize(Real(handle), size);
}

// Every other method, and every method of the other files, is SQLite's own.
int PassClose(sqlite3_file* handle) {
  File& file = Of(handle);
  const int rc = file.real->pMethods->xClose(file.real);
  file.~File();
  return rc;
}
int PassRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int PassWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int PassTruncate(sqlite3_file* f, sqlite3_int64 size) {
  return Real(f)->pMethods->xTruncate(Real(f), size);
}
int PassSync(sqlite3_file* f, int flags) {
  return Real(f)->pMethods->xSync(Real(f), flags);
}
int PassFileSize(sqlite3_file* f, sqlite3_int64* size) {
  return Real(f)->pMethods->xFileSize(Real(f), size);
}
int PassLock(sqlite3_file* f, int lock) {
  return Real(f)->pMethods->xLock(Real(f), lock);
}
int PassUnlock(sqlite3_file* f, int lock) {
  return Real(f)->pMethods->xUnlock(Real(f), lock);
}
int PassCheckReservedLock(sqlite3_file* f, int* out) {
  return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int PassFileControl(sqlite3_file* f, int op, void* arg) {
  return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int PassSectorSize(sqlite3_file* f) {
  return Real(f)->pMethods->xSectorSize(Real(f));
}
int PassDeviceCharacteristics(sqlite3_file* f) {
  return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int PassShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int PassShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void PassShmBarrier(sqlite3_file* f) {
  Real(f)->pMethods->xShmBarrier(Real(f));
}
int PassShmUnmap(sqlite3_file* f, int remove) {
  return Real(f)->pMethods->xShmUnmap(Real(f), remove);
}
int PassFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  return Real(f)->pMethods->xFetch(Real(f), offset, amount, out);
}
int PassUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

// The methods of a file whose own are of version `version` (1 to 3): the newer ones only
// where SQLite's layer has them.
sqlite3_io_methods Methods(int version, bool log) {
  sqlite3_io_methods methods{};
  methods.iVersion = version;
  methods.xClose = log ? LogClose : PassClose;
  methods.xRead = log ? LogRead : PassRead;
  methods.xWrite = log ? LogWrite : PassWrite;
  methods.xTruncate = log ? LogTruncate : PassTruncate;
  methods.xSync = log ? LogSync : PassSync;
  methods.xFileSize = log ? LogFileSize : PassFileSize;
  methods.xLock = PassLock;
  methods.xUnlock = PassUnlock;
  methods.xCheckReservedLock = PassCheckReservedLock;
  methods.xFileControl = PassFileControl;
  methods.xSectorSize = PassSectorSize;
  methods.xDeviceCharacteristics = PassDeviceCharacteristics;
  if (version >= 2) {
    methods.xShmMap = PassShmMap;
    methods.xShmLock = PassShmLock;
    methods.xShmBarrier = PassShmBarrier;
    methods.xShmUnmap = PassShmUnmap;
  }
  if (version >= 3) {
    methods.xFetch = PassFetch;
    methods.xUnfetch = PassUnfetch;
  }
  return methods;
}

struct MethodTables {
  // [version - 1][is the log]
  sqlite3_io_methods table[3][2];
  MethodTables() {
    for (int version = 1; version <= 3; ++version) {
      for (int log = 0; log < 2; ++log) table[version - 1][log] = Methods(version, log != 0);
    }
  }
};

const MethodTables& Tables() {
  static const MethodTables tables;
  return tables;
}

int Open(sqlite3_vfs* vfs, sqlite3_filename name, sqlite3_file* handle, int flags, int* out_flags) {
  auto* file = new (handle) File();
  file->base.pMethods = nullptr;
  file->real = reinterpret_cast<sqlite3_file*>(file + 1);
  sqlite3_vfs* real = RealVfs(vfs);
  const int rc = real->xOpen(real, name, file->real, flags, out_flags);
  if (rc != SQLITE_OK || !file->real->pMethods) {
    // SQLite closes what its layer opened only through our file, which now has no methods.
    if (file->real->pMethods) file->real->pMethods->xClose(file->real);
    file->~File();
    handle->pMethods = nullptr;
    return rc != SQLITE_OK ? rc : SQLITE_CANTOPEN;
  }
  const int version = std::clamp(file->real->pMethods->iVersion, 1, 3);
  const bool log = (flags & SQLITE_OPEN_WAL) != 0;
  file->base.pMethods = &Tables().table[version - 1][log ? 1 : 0];
  return SQLITE_OK;
}

// The rest of the layer is SQLite's own, told of its own layer rather than of ours.
int Delete(sqlite3_vfs* vfs, const char* name, int sync) {
  return RealVfs(vfs)->xDelete(RealVfs(vfs), name, sync);
}
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return RealVfs(vfs)->xAccess(RealVfs(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return RealVfs(vfs)->xFullPathname(RealVfs(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) {
  return RealVfs(vfs)->xDlOpen(RealVfs(vfs), name);
}
void DlError(sqlite3_vfs* vfs, int size, char* out) {
  RealVfs(vfs)->xDlError(RealVfs(vfs), size, out);
}
void (*DlSym(sqlite3_vfs* vfs, void* library, const char* symbol))(void) {
  return RealVfs(vfs)->xDlSym(RealVfs(vfs), library, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* library) {
  RealVfs(vfs)->xDlClose(RealVfs(vfs), library);
}
int Randomness(sqlite3_vfs* vfs, int size, char* out) {
  return RealVfs(vfs)->xRandomness(RealVfs(vfs), size, out);
}
int Sleep(sqlite3_vfs* vfs, int microseconds) {
  return RealVfs(vfs)->xSleep(RealVfs(vfs), microseconds);
}
int CurrentTime(sqlite3_vfs* vfs, double* out) {
  return RealVfs(vfs)->xCurrentTime(RealVfs(vfs), out);
}
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
  return RealVfs(vfs)->xGetLastError(RealVfs(vfs), size, out);
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
  return RealVfs(vfs)->xCurrentTimeInt64(RealVfs(vfs), out);
}

struct Registration {
  sqlite3_vfs vfs{};
  bool registered = false;

  Registration() {
    sqlite3_vfs* real = sqlite3_vfs_find(nullptr);
    if (!real) return;
    vfs.iVersion = std::min(real->iVersion, 2);
    vfs.szOsFile = static_cast<int>(sizeof(File)) + real->szOsFile;
    vfs.mxPathname = real->mxPathname;
    vfs.zName = kName;
    vfs.pAppData = real;
    vfs.xOpen = Open;
    vfs.xDelete = Delete;
    vfs.xAccess = Access;
    vfs.xFullPathname = FullPathname;
    vfs.xDlOpen = DlOpen;
    vfs.xDlError = DlError;
    vfs.xDlSym = DlSym;
    vfs.xDlClose = DlClose;
    vfs.xRandomness = Randomness;
    vfs.xSleep = Sleep;
    vfs.xCurrentTime = CurrentTime;
    vfs.xGetLastError = GetLastError;
    if (vfs.iVersion >= 2) vfs.xCurrentTimeInt64 = CurrentTimeInt64;
    registered = sqlite3_vfs_register(&vfs, 0) == SQLITE_OK;
  }
};

}  // namespace

const char* GatheringVfs() {
  static Registration registration;
  return registration.registered ? kName : nullptr;
}

}  // namespace storage
