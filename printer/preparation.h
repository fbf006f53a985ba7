/*
 * Declares printer preparation, which returns nothing; RunFlags.AbortFlag tells of giving up.
 */
#pragma once

void PreparePrinter();
