/** The image-processing module: its version. */
package com.zembrix.wol;
