package com.zembrix.core.basic_structures;

import java.util.Objects;

/**
 * An image read from a file, or from one page of it; compared by value. Its fields are plain
 * fields: not safe to change while another thread reads them.
 */
public final class FileImageTag extends ImageTag {
    /**
     * The file's path, or null for an image read from bytes. A path that the SDK made from bytes
     * that are no UTF-8 (a Linux file name may hold any bytes) holds U+FFFD where they were, and
     * so names no file: no Java string does where Java's file calls encode paths as UTF-8 (a UTF-8 locale).
     */
    public String filePath;
    /** The page the image is, counted from 0. */
    public int pageNumber;
    /** The number of pages of the file. */
    public int totalPages;

    /**
     * A tag of a file's page.
     *
     * @param filePath the file's path, or null
     * @param pageNumber the page, counted from 0
     * @param totalPages the number of pages of the file
     */
    public FileImageTag(String filePath, int pageNumber, int totalPages) {
        this.filePath = filePath;
        this.pageNumber = pageNumber;
        this.totalPages = totalPages;
    }

    @Override
    public int getType() {
        return ImageTagType.ITT_FILE_IMAGE;
    }

    @Override
    public FileImageTag clone() {
        return (FileImageTag) super.clone();
    }

    @Override
    public boolean equals(Object other) {
        if (!(other instanceof FileImageTag)) {
            return false;
        }
        FileImageTag tag = (FileImageTag) other;
        return imageId == tag.imageId && mode == tag.mode && Objects.equals(filePath, tag.filePath)
                && pageNumber == tag.pageNumber && totalPages == tag.totalPages;
    }

    @Override
    public int hashCode() {
        return Objects.hash(imageId, mode, filePath, pageNumber, totalPages);
    }

    @Override
    public String toString() {
        return "FileImageTag[imageId=" + imageId + ", mode=" + mode + ", filePath=" + filePath
                + ", pageNumber=" + pageNumber + ", totalPages=" + totalPages + "]";
    }
}
