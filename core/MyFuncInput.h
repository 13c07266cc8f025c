#pragma once
namespace MyFunc {
}  // namespace MyFunc
