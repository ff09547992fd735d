// Grid2D<T>: a rows × columns grid stored row by row, read as grid(row, column).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace farm {

template <class T>
class Grid2D {
 public:
  Grid2D() = default;
  Grid2D(std::int32_t rows, std::int32_t columns)
      : rows_(rows), columns_(columns), cells_(static_cast<std::size_t>(rows) * columns) {}

  // Size of the first dimension, and the element count.
  std::int32_t Rows() const { return rows_; }
  std::int32_t Columns() const { return columns_; }
  std::int32_t Length() const { return rows_ * columns_; }

  T& operator()(std::int32_t row, std::int32_t column) {
    return cells_[static_cast<std::size_t>(row) * columns_ + column];
  }
  const T& operator()(std::int32_t row, std::int32_t column) const {
    return cells_[static_cast<std::size_t>(row) * columns_ + column];
  }

 private:
  std::int32_t rows_ = 0;
  std::int32_t columns_ = 0;
  std::vector<T> cells_;
};

}  // namespace farm
