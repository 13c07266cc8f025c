// Precompiled for the logic test executables: the Qt Core headers, Qt Test and GoogleTest.
#pragma once
#include "core.h"

#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
