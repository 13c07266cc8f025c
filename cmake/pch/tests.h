// Precompiled for the window test executables: the window headers, Qt Test and GoogleTest.
#pragma once
#include "widgets.h"

#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
